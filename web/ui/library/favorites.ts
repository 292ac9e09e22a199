// The liked tracks as the favourites panel lists them: those that resolve in the catalogue, in one of three orders.
import { getTrackById, type Track } from '../../core/tracks';

export type FavoritesSort = 'date' | 'bpm' | 'title';

export const FAVORITES_SORT_LABELS: Readonly<Record<FavoritesSort, string>> = { date: 'Date', bpm: 'BPM', title: 'Titre' };

const byTitle = new Intl.Collator('fr');

/** `date` keeps the order of liking (oldest first); ids unknown to the catalogue are left out. */
export function favoriteTracks(likedIds: Iterable<number>, sort: FavoritesSort): Track[] {
  const tracks = [...likedIds].flatMap((id) => {
    const track = getTrackById(id);
    return track ? [track] : [];
  });
  if (sort === 'bpm') return tracks.sort((a, b) => (a.bpm || 0) - (b.bpm || 0));
  if (sort === 'title') return tracks.sort((a, b) => byTitle.compare(a.title, b.title));
  return tracks;
}
