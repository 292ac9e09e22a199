// The tracks of a playlist page, under a header row of column titles (hidden on narrow screens).
import type { ReactNode } from 'react';
import type { Track } from '../../core/tracks';
import { TrackRow } from './TrackRow';

export interface TrackListProps {
  tracks: readonly Track[];
  isLiked: (trackId: number) => boolean;
  currentTrackId: number | null;
  onPlayAt: (index: number) => void;
  onToggleLike: (trackId: number) => void;
  renderAddCell?: (track: Track) => ReactNode;
  /** The list's accessible name ("Morceaux de la playlist" by default). */
  label?: string;
}

export function TrackList({
  tracks,
  isLiked,
  currentTrackId,
  onPlayAt,
  onToggleLike,
  renderAddCell,
  label = 'Morceaux de la playlist',
}: TrackListProps) {
  return (
    <div className="track-list" role="group" aria-label={label}>
      <div className="track-list__head">
        <span>#</span>
        <span>TITRE</span>
        <span className="track-list__wide">GENRE</span>
        <span className="track-list__wide">BPM</span>
        <span className="track-list__wide">TEMPS</span>
        <span aria-label="Favoris" />
        <span aria-label="Ajouter" />
      </div>
      {tracks.map((track, index) => (
        <TrackRow
          key={`${track.id}-${index}`}
          track={track}
          position={index + 1}
          liked={isLiked(track.id)}
          isCurrent={track.id === currentTrackId}
          onPlay={() => onPlayAt(index)}
          onToggleLike={() => onToggleLike(track.id)}
          addCell={renderAddCell?.(track)}
        />
      ))}
    </div>
  );
}
