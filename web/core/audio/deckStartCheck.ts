// Whether a deck that was told to play really does. A media element can accept play() and still stay
// silent: its load refused, its pipeline stalled, the web view's media policy holding it. The only
// trustworthy sign is its position moving on.

/** How long a started deck may take before its position must have moved. */
export const START_CONFIRM_MS = 1000;
/** The position must move by at least this much (seconds) to count. */
const MOVED_S = 0.01;
const CHECK_PERIOD_MS = 50;

/**
 * Resolves true as soon as the deck's position moves on while it plays, false if it has not within
 * `timeoutMs`, if the deck reports an error, or if it is paused meanwhile (someone else stopped it: not a
 * failure of the start, but nothing to confirm either).
 */
export function confirmDeckSounds(el: HTMLMediaElement, timeoutMs = START_CONFIRM_MS): Promise<boolean> {
  const startedAt = Number.isFinite(el.currentTime) ? el.currentTime : 0;
  return new Promise((resolve) => {
    let settled = false;
    const finish = (sounding: boolean) => {
      if (settled) return;
      settled = true;
      clearInterval(check);
      clearTimeout(deadline);
      el.removeEventListener('timeupdate', onProgress);
      el.removeEventListener('error', onError);
      resolve(sounding);
    };
    const onProgress = () => {
      if (el.error) finish(false);
      else if (!el.paused && el.currentTime > startedAt + MOVED_S) finish(true);
    };
    const onError = () => finish(false);
    el.addEventListener('timeupdate', onProgress);
    el.addEventListener('error', onError);
    // timeupdate comes only every 250 ms or so; a short check makes the answer prompt.
    const check = setInterval(onProgress, CHECK_PERIOD_MS);
    const deadline = setTimeout(() => {
      onProgress();
      finish(false);
    }, timeoutMs);
  });
}

/** The reason a deck start failed, for logs and reports. */
export function describeDeck(el: HTMLMediaElement): string {
  const error = el.error ? `error ${el.error.code}${el.error.message ? ` (${el.error.message})` : ''}` : 'no error';
  return `paused=${el.paused} time=${Number(el.currentTime).toFixed(2)} readyState=${el.readyState} ${error}`;
}
