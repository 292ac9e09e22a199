// Where a spotlight tour's tooltip goes beside its target, kept inside the window.

export type Placement = 'top' | 'bottom' | 'left' | 'right';

export interface Box {
  top: number;
  left: number;
  width: number;
  height: number;
}

export const TOOLTIP_WIDTH = 300;
/** The tooltip's height until it has been measured. */
export const TOOLTIP_HEIGHT_GUESS = 140;
const GAP = 14;
const MARGIN = 12;
/** The spotlight is this much larger than its target on every side. */
export const SPOTLIGHT_PADDING = 6;
/** A target closer than this to the window's top or bottom edge is scrolled to the centre. */
export const EDGE_DISTANCE = 80;

function clamp(value: number, low: number, high: number): number {
  return Math.min(Math.max(value, low), Math.max(low, high));
}

/** Top-left corner of the tooltip for `target`, clamped to 12 px inside the window. */
export function tooltipPosition(
  target: Box,
  placement: Placement,
  tooltipHeight: number,
  viewport: { width: number; height: number },
): { top: number; left: number } {
  const centreX = target.left + target.width / 2;
  const centreY = target.top + target.height / 2;
  let left: number;
  let top: number;
  switch (placement) {
    case 'top':
      left = centreX - TOOLTIP_WIDTH / 2;
      top = target.top - tooltipHeight - GAP;
      break;
    case 'bottom':
      left = centreX - TOOLTIP_WIDTH / 2;
      top = target.top + target.height + GAP;
      break;
    case 'left':
      left = target.left - TOOLTIP_WIDTH - GAP;
      top = centreY - tooltipHeight / 2;
      break;
    case 'right':
      left = target.left + target.width + GAP;
      top = centreY - tooltipHeight / 2;
      break;
  }
  return {
    left: clamp(left, MARGIN, viewport.width - TOOLTIP_WIDTH - MARGIN),
    top: clamp(top, MARGIN, viewport.height - tooltipHeight - MARGIN),
  };
}

export function spotlightBox(target: Box): Box {
  return {
    top: target.top - SPOTLIGHT_PADDING,
    left: target.left - SPOTLIGHT_PADDING,
    width: target.width + SPOTLIGHT_PADDING * 2,
    height: target.height + SPOTLIGHT_PADDING * 2,
  };
}

export function isNearWindowEdge(target: Box, windowHeight: number): boolean {
  return target.top < EDGE_DISTANCE || windowHeight - (target.top + target.height) < EDGE_DISTANCE;
}
