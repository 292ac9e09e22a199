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
 * failure of the start, but nothing to confirm either). Prompt, for the start of a crossfade's curves.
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

/** About what WebKitGTK's media backend decodes ahead of Web Audio: a position this far on is no proof. */
export const QUEUED_AHEAD_S = 1.2;
/** Once moving, a position that stands still this long while playing has stalled. */
export const STOOD_STILL_MS = 600;
/** How long a started deck may take to play past what the backend queues. */
export const KEEPS_PLAYING_CONFIRM_MS = 4000;
/**
 * A started deck whose position has not moved at all by then will not: a fresh load plays within 0.2 s on a
 * quiet machine, while one that stands still stays so until loaded again, and every moment waited here is
 * silence a listener hears after moving the track.
 */
export const FIRST_MOVE_MS = 1000;

/**
 * The stricter check for a deck that must go on sounding on its own: true once its position has moved past
 * what the media backend decodes ahead (a stalled element runs about a second on at once, then stands
 * still, silent, while it says it plays); false as soon as a position that has moved stands still for
 * `STOOD_STILL_MS`, when it has not moved at all within `FIRST_MOVE_MS` or got that far within `timeoutMs`,
 * on an error, or when paused meanwhile.
 */
export function confirmDeckKeepsPlaying(
  el: HTMLMediaElement,
  { timeoutMs = KEEPS_PLAYING_CONFIRM_MS, now = () => performance.now() } = {},
): Promise<boolean> {
  const startedAt = Number.isFinite(el.currentTime) ? el.currentTime : 0;
  const checkedFrom = now();
  let lastTime = startedAt;
  let lastMovedAt: number | null = null;
  return new Promise((resolve) => {
    let settled = false;
    const finish = (playing: boolean) => {
      if (settled) return;
      settled = true;
      clearInterval(check);
      clearTimeout(deadline);
      el.removeEventListener('error', onError);
      resolve(playing);
    };
    const look = () => {
      if (el.error) return finish(false);
      if (el.paused) return;
      const time = el.currentTime;
      if (time > startedAt + QUEUED_AHEAD_S) return finish(true);
      if (time > lastTime + MOVED_S) {
        lastTime = time;
        lastMovedAt = now();
      } else if (lastMovedAt !== null ? now() - lastMovedAt >= STOOD_STILL_MS : now() - checkedFrom >= FIRST_MOVE_MS) {
        finish(false);
      }
    };
    const onError = () => finish(false);
    el.addEventListener('error', onError);
    const check = setInterval(look, CHECK_PERIOD_MS);
    const deadline = setTimeout(() => {
      look();
      finish(false);
    }, timeoutMs);
  });
}
