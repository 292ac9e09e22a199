// "Favoris": the liked tracks, sortable, each with a button that unlikes it.
import { useMemo, useSyncExternalStore } from 'react';
import { useNavigate } from '../router';
import { getLikedTracks, subscribeLikedTracks } from '../../core/player/likedTracks';
import type { Track } from '../../core/tracks';
import { EmptyState } from '../components/EmptyState';
import { FAVORITES_SORT_LABELS, favoriteTracks, type FavoritesSort } from './favorites';
import { LibraryTrackList } from './LibraryTrackList';
import { useAllTracks } from '../../core/composed/composedCatalogue';

export interface FavoritesPanelProps {
  sort: FavoritesSort;
  onSortChange: (sort: FavoritesSort) => void;
  currentTrackId: number | null;
  isPlaying: boolean;
  onPlay: (track: Track) => void;
  onUnlike: (trackId: number) => void;
}

const SORTS = Object.keys(FAVORITES_SORT_LABELS) as FavoritesSort[];

export function FavoritesPanel({ sort, onSortChange, currentTrackId, isPlaying, onPlay, onUnlike }: FavoritesPanelProps) {
  const navigate = useNavigate();
  const liked = useSyncExternalStore(subscribeLikedTracks, getLikedTracks, getLikedTracks);
  // Read again when composed tracks come or go.
  const catalogue = useAllTracks();
  // eslint-disable-next-line react-hooks/exhaustive-deps -- the lookups read the catalogue
  const tracks = useMemo(() => favoriteTracks(liked, sort), [liked, sort, catalogue]);

  if (tracks.length === 0) {
    return (
      <EmptyState
        title="Aucun favori"
        description="Likez vos morceaux préférés pour les retrouver ici."
        primaryAction={{ label: 'Découvrir des ambiances', onClick: () => navigate('/explorer') }}
      />
    );
  }
  return (
    <>
      <div className="library-toolbar">
        <span className="library-toolbar__label" id="library-favorites-sort">
          Trier par :
        </span>
        <div className="library-segmented" role="group" aria-labelledby="library-favorites-sort">
          {SORTS.map((value) => (
            <button
              key={value}
              type="button"
              className={value === sort ? 'library-segmented__option active' : 'library-segmented__option'}
              aria-pressed={value === sort}
              onClick={() => onSortChange(value)}
            >
              {FAVORITES_SORT_LABELS[value]}
            </button>
          ))}
        </div>
      </div>
      <LibraryTrackList
        items={tracks.map((track) => ({ key: String(track.id), track }))}
        currentTrackId={currentTrackId}
        isPlaying={isPlaying}
        onPlay={onPlay}
        renderAction={(track) => (
          <button
            type="button"
            className="library-row-action is-liked"
            aria-label="Retirer des favoris"
            title="Retirer des favoris"
            onClick={() => onUnlike(track.id)}
          >
            ♥
          </button>
        )}
      />
    </>
  );
}
