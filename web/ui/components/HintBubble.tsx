/**
 * The bubble of a contextual hint, beside the anchor its hint owns: placed by the floating-position
 * library (flipped and shifted to stay on screen, following scrolls and resizes), with an arrow toward
 * the anchor. A module of its own, fetched only when a hint is shown. It takes no focus; Escape, a press
 * or focus outside it hides it.
 */
import { arrow, autoUpdate, computePosition, flip, offset, shift, type Placement } from '@floating-ui/dom';
import { X } from 'lucide-react';
import { useEffect, useId, useLayoutEffect, useRef, type RefObject } from 'react';
import { createPortal } from 'react-dom';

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

/** Distance between the anchor and the arrow's tip, and the arrow's size. */
const GAP = 8;
const ARROW_WIDTH = 10;
const ARROW_HEIGHT = 5;

type Side = HintBubbleProps['side'];

/** The arrow sits on the bubble's edge facing the anchor, pointing at it. */
const ARROW_EDGE: Record<Side, { edge: Side; transform: string; origin: string }> = {
  top: { edge: 'bottom', transform: 'translateY(100%)', origin: '' },
  right: { edge: 'left', transform: 'translateY(50%) rotate(90deg) translateX(-50%)', origin: '0 0' },
  bottom: { edge: 'top', transform: 'rotate(180deg)', origin: 'center 0' },
  left: { edge: 'right', transform: 'translateY(50%) rotate(-90deg) translateX(50%)', origin: '100% 0' },
};

function sideOf(placement: Placement): Side {
  return placement.split('-')[0] as Side;
}

/** Follows the anchor: places the bubble and its arrow now and after every scroll, resize or layout change. */
function useBubblePlacement(
  anchorRef: RefObject<HTMLElement | null>,
  bubbleRef: RefObject<HTMLDivElement | null>,
  arrowRef: RefObject<HTMLSpanElement | null>,
  side: Side,
) {
  useLayoutEffect(() => {
    const anchor = anchorRef.current;
    const bubble = bubbleRef.current;
    const tip = arrowRef.current;
    if (!anchor || !bubble || !tip) return;
    let current = true;
    const place = () => {
      void computePosition(anchor, bubble, {
        placement: side,
        strategy: 'fixed',
        middleware: [offset(GAP + ARROW_HEIGHT), flip(), shift(), arrow({ element: tip })],
      }).then(({ x, y, placement, middlewareData }) => {
        if (!current) return;
        Object.assign(bubble.style, { left: `${x}px`, top: `${y}px`, visibility: 'visible' });
        const placedSide = sideOf(placement);
        bubble.dataset.side = placedSide;
        const { edge, transform, origin } = ARROW_EDGE[placedSide];
        const along = middlewareData.arrow;
        Object.assign(tip.style, {
          left: along?.x === undefined ? '' : `${along.x}px`,
          top: along?.y === undefined ? '' : `${along.y}px`,
          right: '',
          bottom: '',
          [edge]: '0',
          transform,
          transformOrigin: origin,
        });
      });
    };
    const stop = autoUpdate(anchor, bubble, place);
    return () => {
      current = false;
      stop();
    };
  }, [anchorRef, bubbleRef, arrowRef, side]);
}

/** Escape, or a press or focus anywhere outside the bubble, hides it. */
function useHideFromOutside(bubbleRef: RefObject<HTMLDivElement | null>, onHide: () => void) {
  const hide = useRef(onHide);
  useEffect(() => {
    hide.current = onHide;
  });
  useEffect(() => {
    const outside = (event: Event) => {
      const bubble = bubbleRef.current;
      if (bubble && event.target instanceof Node && !bubble.contains(event.target)) hide.current();
    };
    const escape = (event: KeyboardEvent) => {
      if (event.key === 'Escape') hide.current();
    };
    document.addEventListener('pointerdown', outside, true);
    document.addEventListener('focusin', outside, true);
    document.addEventListener('keydown', escape);
    return () => {
      document.removeEventListener('pointerdown', outside, true);
      document.removeEventListener('focusin', outside, true);
      document.removeEventListener('keydown', escape);
    };
  }, [bubbleRef]);
}

export function HintBubble({ anchorRef, title, text, side, onHide, onDismiss }: HintBubbleProps) {
  const bubbleRef = useRef<HTMLDivElement>(null);
  const arrowRef = useRef<HTMLSpanElement>(null);
  const titleId = useId();
  useBubblePlacement(anchorRef, bubbleRef, arrowRef, side);
  useHideFromOutside(bubbleRef, onHide);
  return createPortal(
    <div
      ref={bubbleRef}
      className="contextual-hint"
      role="dialog"
      aria-labelledby={titleId}
      style={{ position: 'fixed', left: 0, top: 0, visibility: 'hidden' }}
    >
      <div className="contextual-hint__head">
        <strong id={titleId} className="contextual-hint__title">
          {title}
        </strong>
        <button type="button" className="contextual-hint__close" aria-label="Fermer l'astuce" onClick={onDismiss}>
          <X size={14} aria-hidden="true" />
        </button>
      </div>
      <p className="contextual-hint__text">{text}</p>
      <span ref={arrowRef} style={{ position: 'absolute' }} aria-hidden="true">
        <svg
          className="contextual-hint__arrow"
          width={ARROW_WIDTH}
          height={ARROW_HEIGHT}
          viewBox="0 0 30 10"
          preserveAspectRatio="none"
          style={{ display: 'block' }}
        >
          <polygon points="0,0 30,0 15,10" />
        </svg>
      </span>
    </div>,
    document.body,
  );
}

export default HintBubble;
