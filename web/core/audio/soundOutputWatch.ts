// Notices an audio context that has lost its sound output. When the sound server goes away (restarted,
// killed, its socket gone), WebKitGTK keeps the context "running" with its clock standing still, and the
// decks stop with it: no event, no error, silence for as long as nobody looks. Only the clock tells.

/** How often the clock is looked at. */
export const SOUND_OUTPUT_CHECK_MS = 1000;
/** A running context whose clock has not moved for this long while music plays has lost its output. */
export const SOUND_OUTPUT_LOST_AFTER_MS = 5000;

/**
 * Calls `onLost` once when `ctx`, after its clock has run at least once, stays "running" with its clock
 * standing still for `lostAfterMs` while `playing()` holds. A context that never ran (no output from the
 * start, or waiting for the first gesture), one that is suspended or one that idles while nothing plays
 * does not count. Returns the function that stops watching.
 */
export function watchSoundOutput(
  ctx: Pick<BaseAudioContext, 'currentTime' | 'state'>,
  playing: () => boolean,
  onLost: () => void,
  { checkMs = SOUND_OUTPUT_CHECK_MS, lostAfterMs = SOUND_OUTPUT_LOST_AFTER_MS, now = () => performance.now() } = {},
): () => void {
  let lastClock = ctx.currentTime;
  let hasRun = false;
  let stillSince = now();
  const timer = setInterval(() => {
    const clock = ctx.currentTime;
    const moved = clock !== lastClock;
    lastClock = clock;
    if (moved && ctx.state === 'running') hasRun = true;
    if (moved || ctx.state !== 'running' || !playing()) {
      stillSince = now();
      return;
    }
    if (hasRun && now() - stillSince >= lostAfterMs) {
      clearInterval(timer);
      onLost();
    }
  }, checkMs);
  return () => clearInterval(timer);
}
