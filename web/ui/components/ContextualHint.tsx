/**
 * A one-time tip anchored to a control. Dismissed for good by clicking the control or the close button
 * (the storage key then holds "true"); Escape or a click elsewhere only hides it until the next mount.
 */
import { lazy, Suspense, useRef, useState, type ReactElement } from 'react';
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

/** The bubble and its popover primitive, fetched when a hint is first shown. */
const HintBubble = lazy(() => import('./HintBubble'));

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
  const anchorRef = useRef<HTMLSpanElement>(null);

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
    <>
      <span
        ref={anchorRef}
        className="contextual-hint__anchor"
        onClickCapture={dismissed ? undefined : dismiss}
        onPointerEnter={trigger === 'hover' && !dismissed ? () => setOpen(true) : undefined}
      >
        {children}
      </span>
      {open && !dismissed ? (
        <Suspense fallback={null}>
          <HintBubble anchorRef={anchorRef} title={title} text={text} side={side} onHide={() => setOpen(false)} onDismiss={dismiss} />
        </Suspense>
      ) : null}
    </>
  );
}
