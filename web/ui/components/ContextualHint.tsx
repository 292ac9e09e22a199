/**
 * A one-time tip anchored to a control. Dismissed for good by clicking the control or the close button
 * (the storage key then holds "true"); Escape or a click elsewhere only hides it until the next mount.
 */
import { useState, type ReactElement } from 'react';
import { Popover } from 'radix-ui';
import { X } from 'lucide-react';
import { readText, writeText } from '../../core/storage/storage';
import { recordUsageEvent } from '../../core/usage/recorder';

export interface ContextualHintProps {
  storageKey: string;
  title: string;
  text: string;
  side?: 'top' | 'right' | 'bottom' | 'left';
  trigger?: 'mount' | 'hover' | 'never';
  children: ReactElement;
}

const TAG = '[ContextualHint]';

function isDismissed(key: string): boolean {
  try {
    return readText(key) === 'true';
  } catch {
    return false;
  }
}

export function ContextualHint({ storageKey, title, text, side = 'right', trigger = 'mount', children }: ContextualHintProps) {
  const [dismissed, setDismissed] = useState(() => trigger === 'never' || isDismissed(storageKey));
  const [shownAtMount] = useState(!dismissed);
  const [open, setOpen] = useState(trigger === 'mount');

  if (!shownAtMount) return children;

  const dismiss = () => {
    try {
      writeText(storageKey, 'true', TAG);
    } catch {
      // the hint comes back next time; nothing else depends on it
    }
    setOpen(false);
    setDismissed(true);
    recordUsageEvent('contextual_hint_dismissed', { hint: storageKey });
  };

  // Once dismissed, the wrapper stays: React commits the dismissal between the click's capture and bubble
  // phases, and a child re-created there would lose the click that dismissed the hint.
  return (
    <Popover.Root open={open && !dismissed} onOpenChange={(next) => setOpen(next)}>
      <Popover.Anchor asChild>
        <span
          className="contextual-hint__anchor"
          onClickCapture={dismissed ? undefined : dismiss}
          onPointerEnter={trigger === 'hover' && !dismissed ? () => setOpen(true) : undefined}
        >
          {children}
        </span>
      </Popover.Anchor>
      {dismissed ? null : (
        <Popover.Portal>
          <Popover.Content className="contextual-hint" side={side} sideOffset={8} onOpenAutoFocus={(event) => event.preventDefault()}>
            <div className="contextual-hint__head">
              <strong className="contextual-hint__title">{title}</strong>
              <button type="button" className="contextual-hint__close" aria-label="Fermer l'astuce" onClick={dismiss}>
                <X size={14} aria-hidden="true" />
              </button>
            </div>
            <p className="contextual-hint__text">{text}</p>
            <Popover.Arrow className="contextual-hint__arrow" />
          </Popover.Content>
        </Popover.Portal>
      )}
    </Popover.Root>
  );
}
