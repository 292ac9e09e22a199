// "Bannis": the banned tracks, each with a button that lifts its ban.
import { useMemo } from 'react';
import { unbanTrack, useBannedTracks } from '../../core/player/bannedTracks';
import { getTrackById, type Track } from '../../core/tracks';
import { EmptyState } from '../components/EmptyState';
import { LibraryTrackList, type LibraryTrackItem } from './LibraryTrackList';
import { useAllTracks } from '../../core/composed/composedCatalogue';

export interface BannedPanelProps {
  currentTrackId: number | null;
  isPlaying: boolean;
  onPlay: (track: Track) => void;
}

export function BannedPanel({ currentTrackId, isPlaying, onPlay }: BannedPanelProps) {
  const banned = useBannedTracks();
  // Read again when composed tracks come or go.
  const catalogue = useAllTracks();
  const items = useMemo(
    () =>
      banned.flatMap((id): LibraryTrackItem[] => {
        const track = getTrackById(id);
        return track ? [{ key: String(id), track }] : [];
      }),
    // eslint-disable-next-line react-hooks/exhaustive-deps -- the lookups read the catalogue
    [banned, catalogue],
  );

  if (items.length === 0) return <EmptyState title="Aucune track bannie" />;
  return (
    <LibraryTrackList
      items={items}
      currentTrackId={currentTrackId}
      isPlaying={isPlaying}
      onPlay={onPlay}
      renderAction={(track) => (
        <button type="button" className="library-row-action" aria-label="Débannir" title="Débannir" onClick={() => unbanTrack(track.id)}>
          ↩
        </button>
      )}
    />
  );
}
