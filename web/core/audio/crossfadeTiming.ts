// Timing of the two-deck crossfade. Every figure here is heard by the user: change with care.

/** How often the active deck's position is polled while a track plays. */
export const SCHEDULER_PERIOD_MS = 25;
/** A crossfade starts once the time left is at most the crossfade duration plus this margin. */
export const CROSSFADE_LEAD_MARGIN_S = 0.1;
/** Slack added after the curves end before the former deck is paused. */
export const CROSSFADE_COMPLETION_SLACK_MS = 15;
/** A manual skip pulls the outgoing deck toward this gain... */
export const SKIP_RAMP_TARGET = 0.0001;
/** ...with this time constant (a 15 ms ramp counted as three time constants). */
export const SKIP_RAMP_TIME_CONSTANT_S = 0.015 / 3;
export const MIN_CROSSFADE_S = 0.5;
export const DEFAULT_CROSSFADE_S = 3;
/** Samples in each gain curve handed to the audio thread. */
export const CURVE_LENGTH = 1024;

/**
 * The crossfade duration the engine actually uses: at least half a second; anything that is not a
 * finite number falls back to the default (an infinite duration could never be scheduled).
 */
export function clampCrossfadeDuration(seconds: unknown): number {
  if (typeof seconds !== 'number' || !Number.isFinite(seconds)) return DEFAULT_CROSSFADE_S;
  return Math.max(MIN_CROSSFADE_S, seconds);
}

/** Milliseconds from the start of the curves to the release of the former deck. */
export function crossfadeCompletionDelayMs(durationS: number): number {
  return durationS * 1000 + CROSSFADE_COMPLETION_SLACK_MS;
}

/**
 * Equal-power fade curves: at every sample the squares of the two gains sum to one, so the loudness
 * stays level while one song gives way to the next.
 */
export function equalPowerCurves(length = CURVE_LENGTH): { fadeOut: Float32Array; fadeIn: Float32Array } {
  const fadeOut = new Float32Array(length);
  const fadeIn = new Float32Array(length);
  for (let n = 0; n < length; n++) {
    const x = n / (length - 1);
    fadeOut[n] = Math.cos((x * Math.PI) / 2);
    fadeIn[n] = Math.sin((x * Math.PI) / 2);
  }
  return { fadeOut, fadeIn };
}

/** True when the time left on the active deck calls for the next file. */
export function isWithinCrossfadeWindow(position: number, duration: number, crossfadeS: number): boolean {
  if (!Number.isFinite(duration) || duration <= 0) return false;
  const left = duration - position;
  return left > 0 && left <= crossfadeS + CROSSFADE_LEAD_MARGIN_S;
}
