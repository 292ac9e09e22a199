/**
 * The player bar of wide layouts: the current track (cover and title open the full screen; like; add
 * to…), the transport with its progress row, and the volume column.
 */
import { Heart } from 'lucide-react';
import { usePlayer } from '../../core/player/PlayerProvider';
import type { Track } from '../../core/tracks';
import { AddToPlaylistMenu } from '../components/AddToPlaylistMenu';
import { PlaylistCover } from '../components/PlaylistCover';
import { ProgressBar } from './ProgressBar';
import { TransportControls } from './TransportControls';
import { VolumeControls } from './VolumeControls';
import type { Progress } from './progress';

export interface PlayerBarProps {
  track: Track;
  progress: Progress;
  onOpenFullscreen: () => void;
  queueOpen: boolean;
  onToggleQueue: () => void;
  output: { supported: boolean; picking: boolean; pickOutput: () => void };
}

export function PlayerBar({ track, progress, onOpenFullscreen, queueOpen, onToggleQueue, output }: PlayerBarProps) {
  const player = usePlayer();
  const liked = player.isLiked(track.id);
  return (
    <div className="player" role="region" aria-label="Lecteur audio">
      <div className="player-track">
        <PlaylistCover cover={track.cover} name={track.title} size={56} className="player-track__cover" onClick={onOpenFullscreen} />
        <div className="player-track__text">
          <button
            type="button"
            className="player-track__title"
            aria-label={`Ouvrir le plein écran — ${track.title}`}
            title={track.title}
            onClick={onOpenFullscreen}
          >
            {track.title}
          </button>
          <span className="player-track__artist">{track.artist}</span>
        </div>
        <button
          type="button"
          className={liked ? 'player-button player-button--small player-like liked' : 'player-button player-button--small player-like'}
          aria-label={liked ? 'Retirer des favoris' : 'Ajouter aux favoris'}
          title={liked ? 'Retirer des favoris' : 'Ajouter aux favoris'}
          onClick={() => player.toggleLike(track.id)}
        >
          <Heart size={18} fill={liked ? 'currentColor' : 'none'} aria-hidden="true" />
        </button>
        <AddToPlaylistMenu track={track} onAddToQueue={player.addToQueue} source="player" className="player-add" />
      </div>

      <div className="player-controls" data-tour="player-controls">
        <TransportControls
          title={track.title}
          isPlaying={player.isPlaying}
          playMode={player.playMode}
          repeatMode={player.repeatMode}
          onCycleMode={player.cycleMode}
          onCycleRepeat={player.cycleRepeat}
          onSeekRelative={player.seekRelative}
          onPrevious={player.playPrev}
          onNext={() => player.playNext('manual')}
          onTogglePlay={() => player.setIsPlaying((playing) => !playing)}
        />
        <ProgressBar elapsed={progress.elapsed} duration={progress.duration} percent={progress.percent} onSeek={player.seek} />
      </div>

      <VolumeControls
        volume={player.volume}
        onVolumeChange={player.setVolume}
        queueOpen={queueOpen}
        onToggleQueue={onToggleQueue}
        output={output}
      />
    </div>
  );
}
