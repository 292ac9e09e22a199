// "Historique": the tracks played lately, newest first, with their play date; the whole list can be cleared.
import { useMemo, useSyncExternalStore } from 'react';
import { useNavigate } from '../router';
import { History } from 'lucide-react';
import { clearHistory, getHistory, subscribeHistory } from '../../core/player/history';
import { NOTICES } from '../../core/notices/notices';
import { getTrackById, type Track } from '../../core/tracks';
import { EmptyState } from '../components/EmptyState';
import { LibraryTrackList, type LibraryTrackItem } from './LibraryTrackList';
import { playedLine } from './trackListLayout';
import { useAllTracks } from '../../core/composed/composedCatalogue';

export interface HistoryPanelProps {
  currentTrackId: number | null;
  isPlaying: boolean;
  onPlay: (track: Track) => void;
}

export function HistoryPanel({ currentTrackId, isPlaying, onPlay }: HistoryPanelProps) {
  const navigate = useNavigate();
  const history = useSyncExternalStore(subscribeHistory, getHistory, getHistory);
  // Read again when composed tracks come or go.
  const catalogue = useAllTracks();
  // Entries of tracks the catalogue no longer has are left out.
  const items = useMemo(
    () =>
      history.flatMap((entry): LibraryTrackItem[] => {
        const track = getTrackById(entry.trackId);
        return track ? [{ key: String(entry.trackId), track, detail: playedLine(entry.playedAt) }] : [];
      }),
    // eslint-disable-next-line react-hooks/exhaustive-deps -- the lookups read the catalogue
    [history, catalogue],
  );

  if (items.length === 0) {
    return (
      <EmptyState
        title="Pas d'historique"
        description="Lancez une lecture pour voir vos morceaux récents ici."
        primaryAction={{ label: 'Lancer une lecture', onClick: () => navigate('/') }}
      />
    );
  }
  return (
    <>
      <div className="library-toolbar">
        <button
          type="button"
          className="button library-clear"
          onClick={() => {
            clearHistory();
            NOTICES.historyCleared();
          }}
        >
          <History size={16} aria-hidden="true" />
          Effacer l'historique
        </button>
      </div>
      <LibraryTrackList items={items} currentTrackId={currentTrackId} isPlaying={isPlaying} onPlay={onPlay} renderAction={() => null} />
    </>
  );
}
