// Finding the best transition from a track without scoring the whole pool.
//
// A transition's score depends on whether the keys match, the two tempos and the two energies.
// Tracks of one tempo whose keys match (or all whose keys do not) can score at most what an equal
// energy would give, so the pool is grouped by tempo and then key, each tempo gets one ceiling for
// matching keys and one for the others, and tracks are scored from the highest ceiling down until no
// remaining ceiling can reach the best score found. The result is the one a full scan gives: the
// highest score, and among equal scores the earliest position.

import type { CatalogueIndex } from './catalogueIndex';
import { transitionScore } from './scoring';
import type { SmartTrack } from './smartTrack';

/** Scores are whole numbers from 0 to 100. */
const SCORE_LEVELS = 101;

interface KeyGroup {
  readonly key: number;
  readonly positions: number[];
}

interface TempoGroup {
  readonly bpm: number;
  readonly keys: KeyGroup[];
}

export class TransitionPool<T extends SmartTrack> {
  private readonly tempos: TempoGroup[] = [];

  /** `positions`: catalogue positions of the pool, in increasing order. */
  constructor(
    private readonly index: CatalogueIndex<T>,
    positions: readonly number[],
  ) {
    const byTempo = new Map<number, { group: TempoGroup; byKey: Map<number, KeyGroup> }>();
    for (const position of positions) {
      const bpm = index.bpm[position];
      const key = index.keyOf[position];
      let tempo = byTempo.get(bpm);
      if (!tempo) {
        tempo = { group: { bpm, keys: [] }, byKey: new Map() };
        byTempo.set(bpm, tempo);
        this.tempos.push(tempo.group);
      }
      let keyGroup = tempo.byKey.get(key);
      if (!keyGroup) {
        keyGroup = { key, positions: [] };
        tempo.byKey.set(key, keyGroup);
        tempo.group.keys.push(keyGroup);
      }
      keyGroup.positions.push(position);
    }
  }

  /**
   * The open position with the best transition from the track at `from` (the earliest on a tie), as
   * `scoreTransition` with its default history and context scores it; -1 when none is open.
   */
  best(from: number, isOpen: (position: number) => boolean): number {
    const { index, tempos } = this;
    const harmonic = index.harmonicRow(index.keys[index.keyOf[from]]);
    const fromBpm = index.bpm[from];
    const fromEnergy = index.transitionEnergy[from];

    // Two ceilings per tempo (entry 2t: matching keys, 2t + 1: the others), ordered by a counting
    // sort over the score levels.
    const entries = tempos.length * 2;
    const ceilings = new Int32Array(entries);
    const perLevel = new Int32Array(SCORE_LEVELS + 1);
    for (let t = 0; t < tempos.length; t++) {
      for (let other = 0; other < 2; other++) {
        const ceiling = transitionScore(other === 0, fromBpm, tempos[t].bpm, fromEnergy, fromEnergy);
        ceilings[2 * t + other] = ceiling;
        perLevel[ceiling + 1]++;
      }
    }
    for (let level = 1; level <= SCORE_LEVELS; level++) perLevel[level] += perLevel[level - 1];
    const levelStart = perLevel.slice(0, SCORE_LEVELS);
    const byCeiling = new Int32Array(entries);
    ceilings.forEach((ceiling, entry) => {
      byCeiling[perLevel[ceiling]++] = entry;
    });

    let best = -1;
    let bestScore = -1;
    for (let level = SCORE_LEVELS - 1; level >= 0 && level >= bestScore; level--) {
      const end = level + 1 < SCORE_LEVELS ? levelStart[level + 1] : entries;
      for (let i = levelStart[level]; i < end; i++) {
        const entry = byCeiling[i];
        const tempo = tempos[entry >> 1];
        const matching = (entry & 1) === 0;
        for (const group of tempo.keys) {
          if ((harmonic[group.key] === 1) !== matching) continue;
          for (const position of group.positions) {
            if (!isOpen(position)) continue;
            const score = transitionScore(matching, fromBpm, tempo.bpm, fromEnergy, index.transitionEnergy[position]);
            if (score > bestScore || (score === bestScore && position < best)) {
              best = position;
              bestScore = score;
            }
          }
        }
      }
    }
    return best;
  }
}
