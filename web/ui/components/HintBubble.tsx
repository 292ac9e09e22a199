/**
 * The bubble of a contextual hint, beside the anchor its hint owns: flipped and slid to stay on screen,
 * following scrolls, resizes and changes of the anchor's or the bubble's size, with an arrow toward the
 * anchor. A module of its own, fetched only when a hint is shown. It takes no focus; Escape, a press
 * or focus outside it hides it.
 */
import { X } from 'lucide-react';
import { useEffect, useId, useLayoutEffect, useRef, type RefObject } from 'react';
import { createPortal } from 'react-dom';
import { placeBubble, type Side } from './bubblePlacement';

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

/** The arrow sits on the bubble's edge facing the anchor, pointing at it. */
const ARROW_EDGE: Record<Side, { edge: Side; transform: string; origin: string }> = {
  top: { edge: 'bottom', transform: 'translateY(100%)', origin: '' },
  right: { edge: 'left', transform: 'translateY(50%) rotate(90deg) translateX(-50%)', origin: '0 0' },
  bottom: { edge: 'top', transform: 'rotate(180deg)', origin: 'center 0' },
  left: { edge: 'right', transform: 'translateY(50%) rotate(-90deg) translateX(50%)', origin: '100% 0' },
};

/** Calls `place` now, then once per frame at most after any scroll, resize or size change around the bubble. */
function followLayout(anchor: HTMLElement, bubble: HTMLElement, place: () => void): () => void {
  let frame = 0;
  const schedule = () => {
    if (frame === 0) frame = requestAnimationFrame(() => ((frame = 0), place()));
  };
  place();
  window.addEventListener('scroll', schedule, { capture: true, passive: true });
  window.addEventListener('resize', schedule);
  const resizes = typeof ResizeObserver === 'undefined' ? null : new ResizeObserver(schedule);
  resizes?.observe(anchor);
  resizes?.observe(bubble);
  return () => {
    cancelAnimationFrame(frame);
    window.removeEventListener('scroll', schedule, { capture: true });
    window.removeEventListener('resize', schedule);
    resizes?.disconnect();
  };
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
    const place = () => {
      const {
        x,
        y,
        side: placedSide,
        arrow,
      } = placeBubble(
        anchor.getBoundingClientRect(),
        bubble.getBoundingClientRect(),
        { width: document.documentElement.clientWidth, height: document.documentElement.clientHeight },
        side,
        { gap: GAP + ARROW_HEIGHT, arrow: { width: tip.offsetWidth, height: tip.offsetHeight } },
      );
      Object.assign(bubble.style, { left: `${x}px`, top: `${y}px`, visibility: 'visible' });
      bubble.dataset.side = placedSide;
      const { edge, transform, origin } = ARROW_EDGE[placedSide];
      const alongTopEdge = placedSide === 'top' || placedSide === 'bottom';
      Object.assign(tip.style, {
        left: alongTopEdge ? `${arrow}px` : '',
        top: alongTopEdge ? '' : `${arrow}px`,
        right: '',
        bottom: '',
        [edge]: '0',
        transform,
        transformOrigin: origin,
      });
    };
    return followLayout(anchor, bubble, place);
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
