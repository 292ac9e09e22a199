// Arrow keys, Home and End move the focus between the enabled items of a menu (nested menus excluded).
import type { KeyboardEvent } from 'react';

const ITEM = '[role="menuitem"]:not(:disabled), [role="menuitemradio"]:not(:disabled)';

export function moveFocusInMenu(event: KeyboardEvent<HTMLElement>): void {
  const keys = ['ArrowDown', 'ArrowUp', 'Home', 'End'];
  if (!keys.includes(event.key)) return;
  const menu = event.currentTarget;
  const items = [...menu.querySelectorAll<HTMLElement>(ITEM)].filter((item) => item.closest('[role="menu"]') === menu);
  if (items.length === 0) return;
  event.preventDefault();
  event.stopPropagation();
  const at = items.indexOf(document.activeElement as HTMLElement);
  const next =
    event.key === 'Home'
      ? 0
      : event.key === 'End'
        ? items.length - 1
        : event.key === 'ArrowDown'
          ? (at + 1) % items.length
          : (at - 1 + items.length) % items.length;
  items[next].focus();
}
