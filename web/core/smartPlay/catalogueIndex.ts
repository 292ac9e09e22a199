// What smart play looks up in a catalogue, computed once per catalogue array.
//
// The player scores against the same catalogue for every pick, and a catalogue changes only at
// build time or when the shop's own playlists change (which makes a new array). The index is kept
// per array, so an array must not be changed in place once smart play has seen it.

import { camelotNeighbours } from './camelot';
import { bpmOf, energyOf, energyOrNeutral, type SmartTrack } from './smartTrack';

/** Above this many distinct keys, harmonic rows are worked out per use instead of kept. */
const MAX_KEPT_KEY_ROWS = 256;

export class CatalogueIndex<T extends SmartTrack> {
  readonly tracks: readonly T[];
  /** Tempo and energy as transitions read them (`bpmOf`, `energyOf`), by position. */
  readonly bpm: Float64Array;
  readonly transitionEnergy: Float64Array;
  /** Energy as targets read it (`energyOrNeutral`), by position. */
  readonly targetEnergy: Float64Array;
  /** Position of each track's Camelot code among `keys`. */
  readonly keyOf: Int32Array;
  /** The catalogue's distinct Camelot codes (a missing code among them). */
  readonly keys: (string | undefined)[] = [];
  /** Position of the first occurrence of the same track object (the catalogue may repeat one). */
  readonly firstOccurrence: Int32Array;
  /**
   * Every tempo positive and every number finite, so that each transition scores a whole number from
   * 0 to 100 (a hand-edited catalogue may break this; searches then score every track).
   */
  readonly scoresAreBounded: boolean;

  private keptRows = new Map<number, Uint8Array>();
  private bySubgenre: Map<string, number[]> | null = null;
  private byGenre: Map<string, number[]> | null = null;
  private byIdMap: Map<number, T> | null = null;
  private artists = -1;

  constructor(tracks: readonly T[]) {
    const n = tracks.length;
    this.tracks = tracks;
    this.bpm = new Float64Array(n);
    this.transitionEnergy = new Float64Array(n);
    this.targetEnergy = new Float64Array(n);
    this.keyOf = new Int32Array(n);
    this.firstOccurrence = new Int32Array(n);
    const keyIds = new Map<string | undefined, number>();
    const seen = new Map<T, number>();
    let bounded = true;
    for (let i = 0; i < n; i++) {
      const track = tracks[i];
      this.bpm[i] = bpmOf(track);
      this.transitionEnergy[i] = energyOf(track);
      this.targetEnergy[i] = energyOrNeutral(track.energy);
      bounded &&= this.bpm[i] > 0 && Number.isFinite(this.bpm[i]) && Number.isFinite(this.transitionEnergy[i]);
      let key = keyIds.get(track.camelot);
      if (key === undefined) {
        key = this.keys.length;
        keyIds.set(track.camelot, key);
        this.keys.push(track.camelot);
      }
      this.keyOf[i] = key;
      const first = seen.get(track);
      if (first === undefined) seen.set(track, i);
      this.firstOccurrence[i] = first ?? i;
    }
    this.scoresAreBounded = bounded;
  }

  /**
   * For each of the catalogue's keys, 1 when it follows `fromKey` harmonically (as
   * `isHarmonicMatch(fromKey, key)`), else 0.
   */
  harmonicRow(fromKey: string | undefined): Uint8Array {
    const keep = this.keys.length <= MAX_KEPT_KEY_ROWS;
    const id = this.keys.indexOf(fromKey);
    if (keep && id >= 0) {
      const kept = this.keptRows.get(id);
      if (kept) return kept;
    }
    const neighbours = camelotNeighbours(fromKey);
    const row = new Uint8Array(this.keys.length);
    this.keys.forEach((key, i) => {
      row[i] = key !== undefined && neighbours.includes(key) ? 1 : 0;
    });
    if (keep && id >= 0) this.keptRows.set(id, row);
    return row;
  }

  /** Positions of the tracks of a sub-genre, in catalogue order. */
  subgenrePositions(subgenre: string): readonly number[] {
    this.bySubgenre ??= groupPositions(this.tracks, (t) => t.subgenre);
    return this.bySubgenre.get(subgenre) ?? [];
  }

  /** Positions of the tracks of a genre, in catalogue order. */
  genrePositions(genre: string): readonly number[] {
    this.byGenre ??= groupPositions(this.tracks, (t) => t.genre);
    return this.byGenre.get(genre) ?? [];
  }

  /** The track of an id (the last one when ids repeat). */
  byId(id: number): T | undefined {
    this.byIdMap ??= new Map(this.tracks.map((t) => [t.id, t]));
    return this.byIdMap.get(id);
  }

  /** How many different named artists the catalogue holds. */
  artistCount(): number {
    if (this.artists < 0) {
      this.artists = new Set(this.tracks.map((t) => t.artist).filter((a): a is string => !!a)).size;
    }
    return this.artists;
  }
}

function groupPositions<T>(tracks: readonly T[], keyOf: (track: T) => string | undefined): Map<string, number[]> {
  const groups = new Map<string, number[]>();
  tracks.forEach((track, i) => {
    const key = keyOf(track);
    if (key === undefined) return;
    const group = groups.get(key);
    if (group) group.push(i);
    else groups.set(key, [i]);
  });
  return groups;
}

const indexes = new WeakMap<readonly SmartTrack[], CatalogueIndex<SmartTrack>>();

/** The index of a catalogue array, built on first use. */
export function catalogueIndex<T extends SmartTrack>(tracks: readonly T[]): CatalogueIndex<T> {
  let index = indexes.get(tracks);
  if (!index) {
    index = new CatalogueIndex<SmartTrack>(tracks);
    indexes.set(tracks, index);
  }
  return index as CatalogueIndex<T>;
}
