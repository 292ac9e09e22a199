/**
 * "Plus de …": the curated playlists that share genres, business types and moods with the one shown,
 * and the heading of that section.
 */
import type { CuratedPlaylist } from '../../core/tracks';

const MAX_SIMILAR = 8;

export const GENRE_LABELS: Readonly<Record<string, string>> = Object.freeze({
  'jazz-swing': 'jazz',
  'bossa-nova': 'bossa nova',
  'deep-house': 'deep house',
  rnb: 'R&B',
  'lo-fi': 'lo-fi',
  lofi: 'lo-fi',
  edm: 'EDM',
  ambient: 'ambient',
  chill: 'chill',
  lounge: 'lounge',
  classical: 'classique',
  pop: 'pop',
  indie: 'indie',
  rock: 'rock',
  electronic: 'électronique',
  acoustic: 'acoustique',
});

export const BUSINESS_LABELS: Readonly<Record<string, string>> = Object.freeze({
  cafe: 'café',
  restaurant: 'restaurant',
  bar: 'bar',
  salon: 'salon',
  boutique: 'boutique',
  spa: 'spa',
  gym: 'salle de sport',
  hotel: 'hôtel',
  office: 'bureau',
});

export interface Facets {
  id: string;
  genres: readonly string[];
  businessTypes: readonly string[];
  moods: readonly string[];
}

const shared = (mine: readonly string[], theirs: readonly string[]) => theirs.filter((value) => mine.includes(value)).length;

/** 3 per shared genre, 2 per shared business type, 1 per shared mood. */
export function similarityScore(shown: Facets, other: Facets): number {
  return 3 * shared(shown.genres, other.genres) + 2 * shared(shown.businessTypes, other.businessTypes) + shared(shown.moods, other.moods);
}

/** At most eight, best first; equal scores keep the catalogue's order; a score of 0 is left out. */
export function similarPlaylists(shown: Facets, catalogue: readonly CuratedPlaylist[]): CuratedPlaylist[] {
  return catalogue
    .filter((playlist) => playlist.id !== shown.id)
    .map((playlist, index) => ({ playlist, index, score: similarityScore(shown, playlist) }))
    .filter((entry) => entry.score > 0)
    .sort((a, b) => b.score - a.score || a.index - b.index)
    .slice(0, MAX_SIMILAR)
    .map((entry) => entry.playlist);
}

function labelOf(labels: Readonly<Record<string, string>>, key: string | undefined): string | null {
  return key !== undefined && Object.hasOwn(labels, key) ? labels[key] : null;
}

export function similarHeading(shown: Pick<Facets, 'genres' | 'businessTypes'> | null): string {
  if (!shown) return 'Plus de playlists';
  const genre = labelOf(GENRE_LABELS, shown.genres[0]);
  if (genre) return `Plus de ${genre}`;
  const business = labelOf(BUSINESS_LABELS, shown.businessTypes[0]);
  if (business) return `Plus pour ${business}`;
  return 'Playlists similaires';
}
