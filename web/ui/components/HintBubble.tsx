/**
 * The bubble of a contextual hint, beside the anchor its hint owns. A module of its own: the popover
 * primitive is fetched only when a hint is shown.
 */
import type { RefObject } from 'react';
import { Popover } from 'radix-ui';
import { X } from 'lucide-react';

export interface HintBubbleProps {
  anchorRef: RefObject<HTMLElement | null>;
  title: string;
  text: string;
  side: 'top' | 'right' | 'bottom' | 'left';
  /** Escape or a click elsewhere: hidden until the next mount. */
  onHide: () => void;
  /** The close button: dismissed for good. */
  onDismiss: () => void;
}

export function HintBubble({ anchorRef, title, text, side, onHide, onDismiss }: HintBubbleProps) {
  return (
    <Popover.Root open onOpenChange={(next) => (next ? undefined : onHide())}>
      <Popover.Anchor virtualRef={anchorRef} />
      <Popover.Portal>
        <Popover.Content className="contextual-hint" side={side} sideOffset={8} onOpenAutoFocus={(event) => event.preventDefault()}>
          <div className="contextual-hint__head">
            <strong className="contextual-hint__title">{title}</strong>
            <button type="button" className="contextual-hint__close" aria-label="Fermer l'astuce" onClick={onDismiss}>
              <X size={14} aria-hidden="true" />
            </button>
          </div>
          <p className="contextual-hint__text">{text}</p>
          <Popover.Arrow className="contextual-hint__arrow" />
        </Popover.Content>
      </Popover.Portal>
    </Popover.Root>
  );
}

export default HintBubble;
