/**
 * The quick filter chips of the home page's search bar: genres (several), one tempo range, one energy
 * range. Ranges include both ends, so a track at exactly 90 BPM passes "≤90 BPM" and "90–120 BPM".
 */
import type { Track } from '../../core/tracks';

export interface NumberRange {
  readonly min: number;
  readonly max: number;
}

export interface RangeChip {
  /** The id recorded with `chip_filter_applied`. */
  readonly id: string;
  readonly label: string;
  readonly range: NumberRange;
}

export const TEMPO_CHIPS: readonly RangeChip[] = Object.freeze([
  { id: 'slow', label: '≤90 BPM', range: { min: 0, max: 90 } },
  { id: 'mid', label: '90–120 BPM', range: { min: 90, max: 120 } },
  { id: 'fast', label: '≥120 BPM', range: { min: 120, max: 300 } },
]);

export const ENERGY_CHIPS: readonly RangeChip[] = Object.freeze([
  { id: 'low', label: '≤40 energy', range: { min: 0, max: 40 } },
  { id: 'mid', label: '40–70 energy', range: { min: 40, max: 70 } },
  { id: 'high', label: '≥70 energy', range: { min: 70, max: 100 } },
]);

export interface SearchFilters {
  readonly genres: readonly string[];
  /** The id of the tempo chip that is set, or null. */
  readonly tempo: string | null;
  /** The id of the energy chip that is set, or null. */
  readonly energy: string | null;
}

export const NO_FILTERS: SearchFilters = Object.freeze({ genres: [], tempo: null, energy: null });

const GENRE_CHIP_COUNT = 5;

/** The catalogue's distinct track genres, sorted ascending. */
export function distinctGenres(tracks: readonly Track[]): string[] {
  return [...new Set(tracks.map((track) => track.genre))].sort();
}

/** The genres offered as chips: the first five of the distinct genres. */
export function genreChips(tracks: readonly Track[]): string[] {
  return distinctGenres(tracks).slice(0, GENRE_CHIP_COUNT);
}

export function hasActiveFilter(filters: SearchFilters): boolean {
  return filters.genres.length > 0 || filters.tempo !== null || filters.energy !== null;
}

function rangeOf(chips: readonly RangeChip[], id: string | null): NumberRange | null {
  return chips.find((chip) => chip.id === id)?.range ?? null;
}

function within(value: number, range: NumberRange | null): boolean {
  return range === null || (value >= range.min && value <= range.max);
}

export function passesFilters(track: Track, filters: SearchFilters): boolean {
  if (filters.genres.length > 0 && !filters.genres.includes(track.genre)) return false;
  return within(track.bpm, rangeOf(TEMPO_CHIPS, filters.tempo)) && within(track.energy, rangeOf(ENERGY_CHIPS, filters.energy));
}

/** Adds the genre, or removes it when it is selected. */
export function toggleGenre(filters: SearchFilters, genre: string): SearchFilters {
  const genres = filters.genres.includes(genre) ? filters.genres.filter((g) => g !== genre) : [...filters.genres, genre];
  return { ...filters, genres };
}

/** Sets the range, or clears it when it is the one already set. */
export function toggleRange(filters: SearchFilters, group: 'tempo' | 'energy', id: string): SearchFilters {
  return { ...filters, [group]: filters[group] === id ? null : id };
}
