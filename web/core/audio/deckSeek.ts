/**
 * Moving a deck. WebKitGTK's media backend now and then runs an element that plays a `blob:` address far
 * past the place it was just moved to — tens of seconds within a moment, often to the file's end — instead
 * of playing on from there (measured with bench/deck_repro: 2 to 3 seeks in 60; none over plain HTTP). A
 * moved deck is therefore watched for a short while once it plays, and a seek that ran away is made again,
 * at most twice. Without this a shop's resumed or recovered track could end at once.
 */

/** Ahead of the place asked for by more than this (beyond the time really played), a seek ran away. */
export const RUN_AWAY_S = 2;
/** How long a moved deck is watched once it plays. */
export const SEEK_WATCH_MS = 2000;
const MAX_RESEEKS = 2;

interface Watch {
  target: number;
  reseeks: number;
  /** When the deck was first seen playing since the last seek, and where it was then. */
  playingSince: number | null;
  stop(): void;
}

const watches = new WeakMap<HTMLMediaElement, Watch>();

function now(): number {
  return performance.now();
}

/** Moves `el` to `seconds`, and makes the seek again if the element runs away from there. */
export function seekDeck(el: HTMLMediaElement, seconds: number): void {
  watches.get(el)?.stop();
  el.currentTime = seconds;
  const watch: Watch = { target: seconds, reseeks: 0, playingSince: null, stop: () => {} };
  const check = () => {
    if (el.paused) return;
    const t = now();
    if (watch.playingSince === null) watch.playingSince = t;
    if (t - watch.playingSince > SEEK_WATCH_MS) {
      watch.stop();
      return;
    }
    const played = (t - watch.playingSince) / 1000;
    if (el.currentTime - watch.target - played > RUN_AWAY_S) reseek(el, watch);
  };
  // Moved elsewhere by someone else (the engine, a test, the browser's own controls): not ours to watch.
  const movedElsewhere = () => {
    if (Math.abs(el.currentTime - watch.target) > RUN_AWAY_S) watch.stop();
  };
  const events = ['timeupdate', 'playing'] as const;
  for (const name of events) el.addEventListener(name, check);
  el.addEventListener('seeking', movedElsewhere);
  watch.stop = () => {
    for (const name of events) el.removeEventListener(name, check);
    el.removeEventListener('seeking', movedElsewhere);
    if (watches.get(el) === watch) watches.delete(el);
  };
  watches.set(el, watch);
}

function reseek(el: HTMLMediaElement, watch: Watch): boolean {
  if (watch.reseeks >= MAX_RESEEKS) {
    watch.stop();
    return false;
  }
  watch.reseeks++;
  watch.playingSince = null;
  console.warn(`[Deck] a seek to ${watch.target.toFixed(1)} s ran on to ${el.currentTime.toFixed(1)} s; moving the deck again`);
  el.currentTime = watch.target;
  return true;
}

/**
 * For the end of a deck's track: when the deck only ended because a seek just ran away to the end, it is
 * moved back and started again, and the caller must not treat it as the end of the track.
 */
export function recoverRunawayEnd(el: HTMLMediaElement): boolean {
  const watch = watches.get(el);
  if (!watch) return false;
  const left = el.duration - watch.target;
  // Played for about the time that was left: a real end.
  const played = watch.playingSince === null ? 0 : (now() - watch.playingSince) / 1000;
  if (!(left - played > RUN_AWAY_S)) return false;
  if (!reseek(el, watch)) return false;
  el.play().catch(() => {
    // A refusal here surfaces through the controller's own start checks on the next play.
  });
  return true;
}

/** Stops watching a deck (a new file, or the deck given up). */
export function forgetSeek(el: HTMLMediaElement): void {
  watches.get(el)?.stop();
}
