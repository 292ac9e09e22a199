// What a horizontal swipe on a prospect card does once the finger lifts.

/** How far the card follows the finger, each way (px). */
export const SWIPE_MAX_SHIFT = 96;
/** Share of the card's width a swipe must cover to act. */
export const SWIPE_THRESHOLD = 0.35;
const FALLBACK_WIDTH = 375;

export interface Swipe {
  startX: number;
  startY: number;
  /** Horizontal travel so far (px, right positive). */
  dx: number;
  /** Known to be a horizontal gesture (vertical ones are left to the page's scrolling). */
  horizontal: boolean;
}

export type SwipeOutcome = 'interested' | 'boss-absent' | 'none';

export function swipeOutcome(dx: number, width: number | undefined): SwipeOutcome {
  const cardWidth = width && width > 0 ? width : FALLBACK_WIDTH;
  if (Math.abs(dx) / cardWidth < SWIPE_THRESHOLD) return 'none';
  return dx > 0 ? 'interested' : 'boss-absent';
}
