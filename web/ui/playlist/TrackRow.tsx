/**
 * One track of a playlist page. The row is focusable and acts as a button (click, Enter, Space play the
 * track at its position); the like and add cells keep their clicks to themselves.
 */
import type { KeyboardEvent, MouseEvent, ReactNode } from 'react';
import { Heart } from 'lucide-react';
import type { Track } from '../../core/tracks';
import { PlaylistCover } from '../components/PlaylistCover';
import { formatTime } from '../components/formatTime';
import { NewCompositionMark } from '../components/NewCompositionMark';

export function trackDuration(track: Track): string {
  return Number.isFinite(track.duration) && track.duration > 0 ? formatTime(track.duration) : '—';
}

export interface TrackRowProps {
  track: Track;
  position: number;
  liked: boolean;
  isCurrent: boolean;
  onPlay: () => void;
  onToggleLike: () => void;
  /** The add cell's content (button and menu). */
  addCell?: ReactNode;
}

export function TrackRow({ track, position, liked, isCurrent, onPlay, onToggleLike, addCell }: TrackRowProps) {
  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.target !== event.currentTarget) return;
    if (event.key === 'Enter' || event.key === ' ') {
      // Prevented, not stopped: the audio graph listens for the first key press to unlock sound.
      event.preventDefault();
      onPlay();
    }
  };
  // The like and add cells keep their clicks to themselves (without stopping them: see above).
  const onClick = (event: MouseEvent<HTMLDivElement>) => {
    if (event.target instanceof Element && event.target.closest('.track-row__cell')) return;
    onPlay();
  };
  return (
    <div
      className={isCurrent ? 'track-row is-current' : 'track-row'}
      role="button"
      tabIndex={0}
      aria-label={`Lire ${track.title}`}
      aria-current={isCurrent ? 'true' : undefined}
      data-track-id={track.id}
      onClick={onClick}
      onKeyDown={onKeyDown}
    >
      <span className="track-row__position">{position}</span>
      <span className="track-row__main">
        <PlaylistCover className="track-row__cover" cover={track.cover} name={track.title} size={40} />
        <span className="track-row__titles">
          <span className="track-row__title">
            {track.title}
            <NewCompositionMark track={track} />
          </span>
          <span className="track-row__artist">{track.artist}</span>
        </span>
      </span>
      <span className="track-row__genre track-list__wide">{track.subgenre || track.genre}</span>
      <span className="track-row__bpm track-list__wide">{track.bpm}</span>
      <span className="track-row__duration track-list__wide">{trackDuration(track)}</span>
      <span className="track-row__cell">
        <button
          type="button"
          className={liked ? 'icon-button track-row__like is-liked' : 'icon-button track-row__like'}
          aria-label={liked ? `Retirer ${track.title} des favoris` : `Ajouter ${track.title} aux favoris`}
          aria-pressed={liked}
          title={liked ? 'Retirer des favoris' : 'Ajouter aux favoris'}
          onClick={onToggleLike}
        >
          <Heart size={18} aria-hidden="true" fill={liked ? 'currentColor' : 'none'} />
        </button>
      </span>
      <span className="track-row__cell track-row__add">{addCell}</span>
    </div>
  );
}
