import { describe, expect, it } from 'vitest';
import { placeBubble, type Rect, type Side } from './bubblePlacement';

const viewport = { width: 1000, height: 800 };
const bubble = { width: 200, height: 100 };
const options = { gap: 13, arrow: { width: 10, height: 5 } };
const anchorAt = (x: number, y: number, width = 40, height = 20): Rect => ({ x, y, width, height });

describe('placeBubble', () => {
  it.each<[string, Rect, Side, { x: number; y: number; side: Side; arrow: number }]>([
    // Room everywhere: centred on the wished side, the arrow at the anchor's middle.
    ['right with room', anchorAt(400, 300), 'right', { x: 453, y: 260, side: 'right', arrow: 47.5 }],
    ['bottom with room', anchorAt(400, 300), 'bottom', { x: 320, y: 333, side: 'bottom', arrow: 95 }],
    ['top with room', anchorAt(400, 300), 'top', { x: 320, y: 187, side: 'top', arrow: 95 }],
    ['left with room', anchorAt(400, 300), 'left', { x: 187, y: 260, side: 'left', arrow: 47.5 }],
    // No room on the wished side: the opposite side, which has more.
    ['right at the right edge', anchorAt(900, 300), 'right', { x: 687, y: 260, side: 'left', arrow: 47.5 }],
    ['top at the top edge', anchorAt(400, 30), 'top', { x: 320, y: 63, side: 'bottom', arrow: 95 }],
    // Slid along its side to stay on screen; the arrow still points at the anchor.
    ['bottom near the left edge', anchorAt(10, 300), 'bottom', { x: 0, y: 333, side: 'bottom', arrow: 25 }],
    ['right near the bottom edge', anchorAt(400, 770), 'right', { x: 453, y: 700, side: 'right', arrow: 77.5 }],
  ])('%s', (_label, anchor, wished, expected) => {
    expect(placeBubble(anchor, bubble, viewport, wished, options)).toEqual(expected);
  });

  it('stays on the wished side when neither side has room but it has more', () => {
    const narrow = { width: 300, height: 800 };
    // 180 px to the left, 80 to the right of the anchor: neither fits 213 px, the left has more.
    expect(placeBubble(anchorAt(180, 300), bubble, narrow, 'left', options).side).toBe('left');
    expect(placeBubble(anchorAt(180, 300), bubble, narrow, 'right', options).side).toBe('left');
  });

  it('keeps the arrow on the bubble when the anchor lies beyond its end', () => {
    // The anchor sits in the viewport's corner, past the end the slid bubble can reach.
    const placed = placeBubble(anchorAt(995, 300, 4, 20), bubble, viewport, 'bottom', options);
    expect(placed.x).toBe(800);
    expect(placed.arrow).toBe(bubble.width - options.arrow.width);
  });
});
