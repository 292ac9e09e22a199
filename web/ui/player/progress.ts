/**
 * Elapsed time, duration and filled share of the player's progress. The position and duration come from
 * the active deck's time updates (through the player store); until the deck has reported a duration, the
 * catalogue's nominal length stands in, so that a restored track shows a sensible total instead of 0:00.
 */
export interface Progress {
  elapsed: number;
  duration: number;
  /** 0 to 100. */
  percent: number;
}

function nonNegative(value: number): number {
  return Number.isFinite(value) && value > 0 ? value : 0;
}

export function progressOf(currentTime: number, deckDuration: number, nominalDuration = 0): Progress {
  const elapsed = nonNegative(currentTime);
  const duration = nonNegative(deckDuration) || nonNegative(nominalDuration);
  const percent = duration > 0 ? Math.min(100, (elapsed / duration) * 100) : 0;
  return { elapsed, duration, percent };
}

/** The position a click at `clientX` on a bar spanning `left`…`left + width` asks for. */
export function seekTarget(clientX: number, left: number, width: number, duration: number): number | null {
  if (!(width > 0) || !(duration > 0)) return null;
  const share = Math.min(1, Math.max(0, (clientX - left) / width));
  return share * duration;
}
