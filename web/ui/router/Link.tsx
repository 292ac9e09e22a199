/**
 * `<Link>` is a real `<a href>`: a plain left click navigates in place; a click with a modifier key or another
 * button, or on a link with its own `target`, is left to the browser (new tab, new window, download).
 * `<NavLink>` also says whether its address is the current page.
 */
import type { ComponentPropsWithRef, MouseEvent } from 'react';
import { useRouterHistory } from './context';
import { useHref, useLocation, useNavigate } from './hooks';
import { createPath } from './path';

export interface LinkProps extends Omit<ComponentPropsWithRef<'a'>, 'href'> {
  to: string;
  /** Replaces the current entry; by default only a link to the current address does. */
  replace?: boolean;
}

function isPlainLeftClick(event: MouseEvent<HTMLAnchorElement>): boolean {
  return event.button === 0 && !event.metaKey && !event.altKey && !event.ctrlKey && !event.shiftKey;
}

export function Link({ to, replace, target, onClick, ...anchor }: LinkProps) {
  const href = useHref(to);
  const navigate = useNavigate();
  const history = useRouterHistory('Link');
  const follow = (event: MouseEvent<HTMLAnchorElement>) => {
    onClick?.(event);
    if (event.defaultPrevented || !isPlainLeftClick(event) || (target && target !== '_self')) return;
    event.preventDefault();
    navigate(href, { replace: replace ?? createPath(history.location) === href });
  };
  return <a {...anchor} href={href} target={target} onClick={follow} />;
}

export interface NavLinkProps extends Omit<LinkProps, 'className'> {
  /** Active only on its own address, not on the addresses below it. */
  end?: boolean;
  className?: string | ((state: { isActive: boolean }) => string | undefined);
}

/** Whether a link to `to` stands for the page at `pathname`: the same path, or (without `end`) a path under it. */
export function isActivePath(pathname: string, to: string, end: boolean): boolean {
  const current = pathname.toLowerCase();
  const target = to.length > 1 ? to.toLowerCase().replace(/\/+$/, '') : to.toLowerCase();
  if (current === target || current === `${target}/`) return true;
  return !end && target !== '/' && current.startsWith(`${target}/`);
}

export function NavLink({ end = false, className, 'aria-current': ariaCurrent = 'page', ...link }: NavLinkProps) {
  const { pathname } = useLocation();
  const to = useHref(link.to).split(/[?#]/)[0];
  const isActive = isActivePath(pathname, to, end);
  return (
    <Link
      {...link}
      className={typeof className === 'function' ? className({ isActive }) : className}
      aria-current={isActive ? ariaCurrent : undefined}
    />
  );
}
