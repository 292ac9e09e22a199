/**
 * Where a bubble goes beside its anchor: on the wished side when it fits, else on the opposite side when
 * that one has more room; then slid along that side to stay inside the viewport, with its arrow still
 * pointing at the anchor's middle. Pure geometry, in viewport coordinates (the bubble is `position: fixed`).
 */

export type Side = 'top' | 'right' | 'bottom' | 'left';

export interface Rect {
  x: number;
  y: number;
  width: number;
  height: number;
}

export interface Size {
  width: number;
  height: number;
}

export interface Placement {
  /** The bubble's top-left corner. */
  x: number;
  y: number;
  /** The side of the anchor the bubble ended on. */
  side: Side;
  /** The arrow's offset along the bubble's edge that faces the anchor (from its left or top end). */
  arrow: number;
}

export interface PlacementOptions {
  /** Space between the anchor and the bubble. */
  gap: number;
  /** The arrow element's own (untransformed) size: its width counts along a top or bottom edge, its height along a side edge. */
  arrow: Size;
  /** The arrow keeps this far from the bubble's corners. */
  arrowPadding?: number;
}

const OPPOSITE: Record<Side, Side> = { top: 'bottom', bottom: 'top', left: 'right', right: 'left' };

/** Room between the anchor and the viewport's edge on each side. */
function roomOn(side: Side, anchor: Rect, viewport: Size): number {
  switch (side) {
    case 'top':
      return anchor.y;
    case 'bottom':
      return viewport.height - (anchor.y + anchor.height);
    case 'left':
      return anchor.x;
    case 'right':
      return viewport.width - (anchor.x + anchor.width);
  }
}

function clamp(value: number, low: number, high: number): number {
  return Math.min(Math.max(value, low), Math.max(low, high));
}

export function placeBubble(anchor: Rect, bubble: Size, viewport: Size, wished: Side, options: PlacementOptions): Placement {
  const { gap, arrowPadding = 0 } = options;
  const vertical = (side: Side) => side === 'top' || side === 'bottom';
  const needed = (side: Side) => (vertical(side) ? bubble.height : bubble.width) + gap;
  const opposite = OPPOSITE[wished];
  const side =
    roomOn(wished, anchor, viewport) < needed(wished) && roomOn(opposite, anchor, viewport) > roomOn(wished, anchor, viewport)
      ? opposite
      : wished;

  const anchorMiddleX = anchor.x + anchor.width / 2;
  const anchorMiddleY = anchor.y + anchor.height / 2;
  let x: number;
  let y: number;
  if (vertical(side)) {
    x = clamp(anchorMiddleX - bubble.width / 2, 0, viewport.width - bubble.width);
    y = side === 'top' ? anchor.y - gap - bubble.height : anchor.y + anchor.height + gap;
  } else {
    y = clamp(anchorMiddleY - bubble.height / 2, 0, viewport.height - bubble.height);
    x = side === 'left' ? anchor.x - gap - bubble.width : anchor.x + anchor.width + gap;
  }
  const edgeLength = vertical(side) ? bubble.width : bubble.height;
  const arrowLength = vertical(side) ? options.arrow.width : options.arrow.height;
  const towardAnchor = vertical(side) ? anchorMiddleX - x : anchorMiddleY - y;
  const arrow = clamp(towardAnchor - arrowLength / 2, arrowPadding, edgeLength - arrowLength - arrowPadding);
  return { x, y, side, arrow };
}
