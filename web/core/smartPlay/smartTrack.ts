// The fields of a track that smart play reads. Catalogue tracks have them all; a missing or zero
// tempo or energy is read as the neutral value of each rule.

export interface SmartTrack {
  readonly id: number;
  readonly artist?: string;
  readonly genre?: string;
  readonly subgenre?: string;
  readonly bpm?: number;
  readonly energy?: number;
  readonly camelot?: string;
}

/** A listening-history entry, newest first in every list. */
export interface PlayedEntry {
  readonly trackId: number;
  readonly playedAt?: number;
}

/** A uniform draw in [0, 1); injectable so that tests are deterministic. */
export type RandomSource = () => number;

export const NEUTRAL_BPM = 100;
export const NEUTRAL_ENERGY = 50;

/** Tempo for scoring: a missing or zero tempo counts as 100 BPM. */
export function bpmOf(track: SmartTrack): number {
  return track.bpm || NEUTRAL_BPM;
}

/** Energy for scoring transitions: a missing or zero energy counts as 50. */
export function energyOf(track: SmartTrack): number {
  return track.energy || NEUTRAL_ENERGY;
}

/** Energy for matching a target: only a missing energy counts as 50. */
export function energyOrNeutral(energy: number | undefined | null): number {
  return typeof energy === 'number' && Number.isFinite(energy) ? energy : NEUTRAL_ENERGY;
}

export function drawIndex(length: number, random: RandomSource): number {
  return Math.min(length - 1, Math.floor(random() * length));
}
