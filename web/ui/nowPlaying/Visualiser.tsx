// The visualiser's canvas. It draws the given data itself; live frames are drawn into it by its owner
// through `canvasRef` (see `useFrequencyFrames`), so that no frame re-renders the view.
import { useEffect, type RefObject } from 'react';
import { barColoursOf, drawVisualiser, VISUALISER_HEIGHT, VISUALISER_WIDTH } from './visualiser';

export interface VisualiserProps {
  playing: boolean;
  frequencyData?: ArrayLike<number> | null;
  canvasRef: RefObject<HTMLCanvasElement | null>;
}

/** Draws one frame on the canvas, when the platform can draw at all. */
export function paintFrame(canvas: HTMLCanvasElement | null, data: ArrayLike<number> | null | undefined, playing: boolean): void {
  let ctx: CanvasRenderingContext2D | null = null;
  try {
    ctx = canvas?.getContext('2d') ?? null;
  } catch {
    ctx = null;
  }
  if (canvas && ctx) drawVisualiser(ctx, data, playing, barColoursOf(canvas));
}

export function Visualiser({ playing, frequencyData, canvasRef }: VisualiserProps) {
  useEffect(() => {
    paintFrame(canvasRef.current, frequencyData, playing);
  }, [canvasRef, frequencyData, playing]);
  return (
    <canvas ref={canvasRef} className="now-playing__visualiser" width={VISUALISER_WIDTH} height={VISUALISER_HEIGHT} aria-hidden="true" />
  );
}
