/**
 * Drawing of the full-screen visualiser: 32 bars, 7 px wide on an 8 px pitch, on a 280 × 60 canvas.
 * Idle (paused, or no data) it shows flat 4 px bars; playing, each bar follows one frequency bin.
 */

export const VISUALISER_WIDTH = 280;
export const VISUALISER_HEIGHT = 60;
export const BAR_COUNT = 32;
export const BAR_WIDTH = 7;
export const BAR_PITCH = 8;
const IDLE_BAR_HEIGHT = 4;
const MIN_BAR_HEIGHT = 2;
const IDLE_FILL = 'rgba(255, 255, 255, 0.1)';
/** The analyser's bin count; used as all zeros when no data is supplied. */
export const DEFAULT_BIN_COUNT = 128;

export interface BarColours {
  accent: string;
  accentLight: string;
}

export const DEFAULT_BAR_COLOURS: Readonly<BarColours> = Object.freeze({ accent: '#e8a87c', accentLight: '#f0c9a0' });

export interface Bar {
  x: number;
  height: number;
}

/** The bars to draw for one frame, or null for the idle row. */
export function barsFor(data: ArrayLike<number> | null | undefined, playing: boolean): Bar[] | null {
  if (!playing || (data && data.length === 0)) return null;
  const values = data ?? new Uint8Array(DEFAULT_BIN_COUNT);
  const step = Math.floor(values.length / BAR_COUNT);
  const bars: Bar[] = [];
  for (let i = 0; i < BAR_COUNT; i++) {
    const value = values[i * step] ?? 0;
    bars.push({ x: i * BAR_PITCH, height: Math.max(MIN_BAR_HEIGHT, (value / 255) * VISUALISER_HEIGHT) });
  }
  return bars;
}

type Canvas2D = Pick<CanvasRenderingContext2D, 'clearRect' | 'fillRect' | 'createLinearGradient' | 'fillStyle'>;

export function drawVisualiser(
  ctx: Canvas2D,
  data: ArrayLike<number> | null | undefined,
  playing: boolean,
  colours: BarColours = DEFAULT_BAR_COLOURS,
): void {
  ctx.clearRect(0, 0, VISUALISER_WIDTH, VISUALISER_HEIGHT);
  const bars = barsFor(data, playing);
  if (!bars) {
    ctx.fillStyle = IDLE_FILL;
    for (let i = 0; i < BAR_COUNT; i++) {
      ctx.fillRect(i * BAR_PITCH, VISUALISER_HEIGHT - IDLE_BAR_HEIGHT, BAR_WIDTH, IDLE_BAR_HEIGHT);
    }
    return;
  }
  for (const bar of bars) {
    const top = VISUALISER_HEIGHT - bar.height;
    const gradient = ctx.createLinearGradient(0, VISUALISER_HEIGHT, 0, top);
    gradient.addColorStop(0, colours.accent);
    gradient.addColorStop(1, colours.accentLight);
    ctx.fillStyle = gradient;
    ctx.fillRect(bar.x, top, BAR_WIDTH, bar.height);
  }
}

/** The accent colours in force on an element, with the fixed defaults when unset. */
export function barColoursOf(element: Element): BarColours {
  const style = getComputedStyle(element);
  return {
    accent: style.getPropertyValue('--accent').trim() || DEFAULT_BAR_COLOURS.accent,
    accentLight: style.getPropertyValue('--accent-light').trim() || DEFAULT_BAR_COLOURS.accentLight,
  };
}
