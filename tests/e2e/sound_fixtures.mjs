// Synthetic sound for the tests of the recording analysis.
import { RATE } from './sound.mjs';

export function tone(seconds, { freq = 440, amp = 0.3, pulse = 0 } = {}) {
  const out = new Int16Array(Math.round(seconds * RATE));
  for (let i = 0; i < out.length; i++) {
    const t = i / RATE;
    // `pulse` beats per second shape the loudness, as a rhythm does.
    const shape = pulse ? 0.55 + 0.45 * Math.sin(2 * Math.PI * pulse * t) : 1;
    out[i] = Math.round(32767 * amp * shape * Math.sin(2 * Math.PI * freq * t));
  }
  return out;
}
export const concat = (...parts) => {
  const out = new Int16Array(parts.reduce((n, p) => n + p.length, 0));
  let at = 0;
  for (const p of parts) (out.set(p, at), (at += p.length));
  return out;
};
