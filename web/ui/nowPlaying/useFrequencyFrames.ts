/**
 * Reads the shared analyser once per animation frame while `active`, handing each frame's byte
 * frequency data to `onFrame`. Nothing runs while inactive: the pending frame is cancelled as soon as
 * `active` turns false or the component goes away.
 */
import { useEffect, useRef, type RefObject } from 'react';

type FrequencySource = Pick<AnalyserNode, 'frequencyBinCount' | 'getByteFrequencyData'>;

export function useFrequencyFrames(
  analyserRef: RefObject<FrequencySource | null> | undefined,
  active: boolean,
  onFrame: (data: Uint8Array) => void,
): void {
  const onFrameRef = useRef(onFrame);
  useEffect(() => {
    onFrameRef.current = onFrame;
  });

  useEffect(() => {
    if (!active || !analyserRef) return;
    let buffer: Uint8Array<ArrayBuffer> | null = null;
    let frame = 0;
    const tick = () => {
      // The graph may be built after the view opened: keep looking until the analyser exists.
      const analyser = analyserRef.current;
      if (analyser) {
        if (!buffer || buffer.length !== analyser.frequencyBinCount) buffer = new Uint8Array(analyser.frequencyBinCount);
        analyser.getByteFrequencyData(buffer);
        onFrameRef.current(buffer);
      }
      frame = requestAnimationFrame(tick);
    };
    frame = requestAnimationFrame(tick);
    return () => cancelAnimationFrame(frame);
  }, [active, analyserRef]);
}
