import { isNearWindowEdge, spotlightBox, tooltipPosition, type Box, type Placement } from './tourGeometry';

const viewport = { width: 1280, height: 800 };
const target: Box = { top: 300, left: 500, width: 200, height: 40 };

describe('tour tooltip position', () => {
  it.each([
    ['top', 140, { left: 450, top: 146 }],
    ['bottom', 140, { left: 450, top: 354 }],
    ['left', 140, { left: 186, top: 250 }],
    ['right', 100, { left: 714, top: 270 }],
  ] as [Placement, number, { left: number; top: number }][])('%s of the target, tooltip %i px high', (placement, height, expected) => {
    expect(tooltipPosition(target, placement, height, viewport)).toEqual(expected);
  });

  it.each([
    ['a target at the left edge, tooltip below', { top: 10, left: 0, width: 40, height: 40 }, 'bottom', { left: 12, top: 64 }],
    ['a target at the bottom right, tooltip below', { top: 760, left: 1250, width: 30, height: 30 }, 'bottom', { left: 968, top: 648 }],
    ['a target at the top, tooltip above', { top: 20, left: 600, width: 100, height: 30 }, 'top', { left: 500, top: 12 }],
    ['the sidebar, tooltip to its right', { top: 0, left: 0, width: 280, height: 800 }, 'right', { left: 294, top: 330 }],
  ] as [string, Box, Placement, { left: number; top: number }][])(
    'stays 12 px inside the window for %s',
    (_label, box, placement, expected) => {
      expect(tooltipPosition(box, placement, 140, viewport)).toEqual(expected);
    },
  );

  it('lights 6 px around the target', () => {
    expect(spotlightBox(target)).toEqual({ top: 294, left: 494, width: 212, height: 52 });
  });

  it.each([
    [{ top: 79, left: 0, width: 10, height: 10 }, true],
    [{ top: 80, left: 0, width: 10, height: 10 }, false],
    [{ top: 700, left: 0, width: 10, height: 21 }, true],
    [{ top: 700, left: 0, width: 10, height: 20 }, false],
  ] as [Box, boolean][])('target %j is near an edge: %s', (box, near) => {
    expect(isNearWindowEdge(box, 800)).toBe(near);
  });
});
