// A catalogue track as a card: one button that plays it, with an optional like button beside it.
import { Heart } from 'lucide-react';
import type { Track } from '../../core/tracks';
import { Cover } from '../Cover';
import { NewCompositionMark } from '../components/NewCompositionMark';

export interface TrackCardProps {
  track: Track;
  onPlay: (track: Track) => void;
  /** Present on the genre page only: the like state and its toggle. */
  like?: { liked: boolean; onToggle: (trackId: number) => void };
}

export function TrackCard({ track, onPlay, like }: TrackCardProps) {
  return (
    <div className="explorer-track">
      <button type="button" className="explorer-track__play" onClick={() => onPlay(track)}>
        <Cover src={track.cover} name={track.title} className="explorer-track__cover" />
        <span className="explorer-track__title">
          {track.title}
          <NewCompositionMark track={track} />
        </span>
        <span className="explorer-track__artist">{track.artist}</span>
      </button>
      {like ? (
        <button
          type="button"
          className={`explorer-track__like${like.liked ? ' is-liked' : ''}`}
          aria-label={like.liked ? `Retirer ${track.title} des favoris` : `Ajouter ${track.title} aux favoris`}
          aria-pressed={like.liked}
          title={like.liked ? 'Retirer des favoris' : 'Ajouter aux favoris'}
          onClick={() => like.onToggle(track.id)}
        >
          <Heart size={18} aria-hidden="true" fill={like.liked ? 'currentColor' : 'none'} />
        </button>
      ) : null}
    </div>
  );
}
