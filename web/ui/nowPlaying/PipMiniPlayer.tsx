// The mini player drawn into the picture-in-picture window's body.
import { Pause, Play, SkipForward, X } from 'lucide-react';
import { gradientForName, type Track } from '../../core/tracks';

export interface PipMiniPlayerProps {
  track: Track;
  coverAddress: string | null;
  isPlaying: boolean;
  onTogglePlay: () => void;
  onNext: () => void;
  onClose: () => void;
}

export function PipMiniPlayer({ track, coverAddress, isPlaying, onTogglePlay, onNext, onClose }: PipMiniPlayerProps) {
  return (
    <div className="pip-player">
      {coverAddress ? (
        <img className="pip-player__cover" src={coverAddress} alt="" width={64} height={64} />
      ) : (
        <div className="pip-player__cover" style={{ background: gradientForName(track.title) }} aria-hidden="true" />
      )}
      <div className="pip-player__text">
        <div className="pip-player__title">{track.title}</div>
        <div className="pip-player__meta">
          {track.artist} · {track.bpm} BPM
        </div>
      </div>
      <div className="pip-player__buttons">
        <button type="button" aria-label={isPlaying ? 'Pause' : 'Lecture'} onClick={onTogglePlay}>
          {isPlaying ? <Pause size={18} /> : <Play size={18} />}
        </button>
        <button type="button" aria-label="Suivant" onClick={onNext}>
          <SkipForward size={18} />
        </button>
        <button type="button" aria-label="Fermer PiP" onClick={onClose}>
          <X size={16} />
        </button>
      </div>
    </div>
  );
}
