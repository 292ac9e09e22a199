/**
 * The player of the mobile layout: a floating strip above the tab bar, washed in the cover's dark vivid
 * colour, with a thin progress line. Touching it opens the full screen; its like and play buttons act in
 * place.
 */
import { Heart, Pause, Play } from 'lucide-react';
import { CONFIG } from '../../core/config';
import { usePlayer } from '../../core/player/PlayerProvider';
import type { Track } from '../../core/tracks';
import { useCoverPalette } from '../components/coverPalette';
import { haptic } from '../components/haptics';
import { PlaylistCover } from '../components/PlaylistCover';
import type { Progress } from './progress';

/** The cover address worth analysing: none when remote covers are switched off in this build. */
function paletteSource(cover: string): string | null {
  if (!cover) return null;
  return /^https?:/.test(cover) && !CONFIG.remoteCovers ? null : cover;
}

export interface MiniPlayerProps {
  track: Track;
  progress: Progress;
  onOpenFullscreen: () => void;
}

export function MiniPlayer({ track, progress, onOpenFullscreen }: MiniPlayerProps) {
  const player = usePlayer();
  const palette = useCoverPalette(paletteSource(track.cover));
  const liked = player.isLiked(track.id);
  const share = progress.duration > 0 ? progress.percent / 100 : 0;

  const open = () => {
    haptic('selection');
    onOpenFullscreen();
  };

  return (
    <div className="mini-player" role="region" aria-label="Lecteur audio" style={{ background: palette.darkVivid }}>
      <div className="mini-player__progress" data-testid="mini-player-progress" style={{ transform: `scaleX(${share})` }} />
      <button type="button" className="mini-player__open" aria-label={`Plein écran — ${track.title}`} onClick={open}>
        <PlaylistCover cover={track.cover} name={track.title} size={48} className="mini-player__cover" />
        <span className="mini-player__text">
          <span className="mini-player__title">{track.title}</span>
          <span className="mini-player__artist">{track.artist}</span>
        </span>
      </button>
      <button
        type="button"
        className={liked ? 'mini-player__button mini-player__like liked' : 'mini-player__button mini-player__like'}
        aria-label={liked ? 'Retirer des favoris' : 'Ajouter aux favoris'}
        aria-pressed={liked}
        onClick={() => {
          haptic('success');
          player.toggleLike(track.id);
        }}
      >
        <Heart size={22} fill={liked ? 'currentColor' : 'none'} aria-hidden="true" />
      </button>
      <button
        type="button"
        className="mini-player__button mini-player__play"
        aria-label={player.isPlaying ? 'Pause' : 'Lecture'}
        onClick={() => {
          haptic('light');
          player.setIsPlaying((playing) => !playing);
        }}
      >
        {player.isPlaying ? (
          <Pause size={22} fill="currentColor" aria-hidden="true" />
        ) : (
          <Play size={22} fill="currentColor" aria-hidden="true" />
        )}
      </button>
    </div>
  );
}
