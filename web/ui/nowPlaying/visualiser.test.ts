import { describe, expect, it } from 'vitest';
import { barsFor, drawVisualiser, BAR_COUNT } from './visualiser';

function recordingContext() {
  const rects: { x: number; y: number; w: number; h: number; fill: unknown }[] = [];
  const gradients: { stops: [number, string][] }[] = [];
  const ctx = {
    fillStyle: '' as unknown,
    clearRect: () => {},
    fillRect(x: number, y: number, w: number, h: number) {
      rects.push({ x, y, w, h, fill: this.fillStyle });
    },
    createLinearGradient() {
      const gradient = { stops: [] as [number, string][], addColorStop: (at: number, colour: string) => gradient.stops.push([at, colour]) };
      gradients.push(gradient);
      return gradient as unknown as CanvasGradient;
    },
  };
  return { ctx: ctx as unknown as CanvasRenderingContext2D, rects, gradients };
}

describe('visualiser bars', () => {
  it.each([
    { name: 'paused', data: new Uint8Array(128).fill(255), playing: false },
    { name: 'an empty array', data: new Uint8Array(0), playing: true },
  ])('draws 32 flat 4 px bars in faint white when $name', ({ data, playing }) => {
    const { ctx, rects } = recordingContext();
    drawVisualiser(ctx, data, playing);
    expect(rects).toHaveLength(BAR_COUNT);
    expect(rects.every((r) => r.h === 4 && r.y === 56 && r.w === 7 && r.fill === 'rgba(255, 255, 255, 0.1)')).toBe(true);
    expect(rects.map((r) => r.x).slice(0, 3)).toEqual([0, 8, 16]);
  });

  it('samples every (length ÷ 32)th value and scales it to the 60 px height, at least 2 px', () => {
    const data = new Uint8Array(128);
    data[0] = 255; // bar 0
    data[4] = 51; // bar 1: 51 / 255 × 60 = 12
    data[5] = 255; // between samples: never read
    const bars = barsFor(data, true)!;
    expect(bars.slice(0, 3).map((b) => b.height)).toEqual([60, 12, 2]);
    expect(bars.at(-1)).toEqual({ x: 248, height: 2 });
  });

  it('with no array while playing, draws every bar 2 px high in the accent gradient', () => {
    const { ctx, rects, gradients } = recordingContext();
    drawVisualiser(ctx, null, true, { accent: '#111111', accentLight: '#eeeeee' });
    expect(rects).toHaveLength(BAR_COUNT);
    expect(rects.every((r) => r.h === 2 && r.y === 58)).toBe(true);
    expect(gradients[0].stops).toEqual([
      [0, '#111111'],
      [1, '#eeeeee'],
    ]);
  });
});
