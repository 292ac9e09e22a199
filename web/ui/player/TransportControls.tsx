/**
 * The seven transport buttons of the player bar: play order, back 10 s, previous, play/pause, next,
 * forward 10 s and repeat.
 */
import type { ReactNode } from 'react';
import { ListOrdered, Pause, Play, Repeat, Repeat1, RotateCcw, RotateCw, Shuffle, SkipBack, SkipForward, Sparkles } from 'lucide-react';
import { PLAY_MODE_LABELS, REPEAT_MODE_LABELS, type PlayMode, type RepeatMode } from '../../core/player/modes';

const PLAY_MODE_ICONS: Record<PlayMode, ReactNode> = {
  sequential: <ListOrdered size={18} aria-hidden="true" />,
  shuffle: <Shuffle size={18} aria-hidden="true" />,
  smart: <Sparkles size={18} aria-hidden="true" />,
};

/** A turning arrow with the number of seconds inside it. */
function JumpIcon({ forward }: { forward: boolean }) {
  const Arrow = forward ? RotateCw : RotateCcw;
  return (
    <span className="jump-icon" aria-hidden="true">
      <Arrow size={22} strokeWidth={1.75} />
      <span className="jump-icon__number">10</span>
    </span>
  );
}

export interface TransportControlsProps {
  title: string;
  isPlaying: boolean;
  playMode: PlayMode;
  repeatMode: RepeatMode;
  onCycleMode: () => void;
  onCycleRepeat: () => void;
  onSeekRelative: (seconds: number) => void;
  onPrevious: () => void;
  onNext: () => void;
  onTogglePlay: () => void;
}

export function TransportControls({
  title,
  isPlaying,
  playMode,
  repeatMode,
  onCycleMode,
  onCycleRepeat,
  onSeekRelative,
  onPrevious,
  onNext,
  onTogglePlay,
}: TransportControlsProps) {
  const modeLabel = PLAY_MODE_LABELS[playMode];
  const repeatLabel = REPEAT_MODE_LABELS[repeatMode];
  const playLabel = isPlaying ? `Mettre en pause : ${title}` : `Lire : ${title}`;
  return (
    <div className="player-transport">
      <button
        type="button"
        className={playMode === 'sequential' ? 'player-button player-button--mode' : 'player-button player-button--mode active'}
        aria-label={modeLabel}
        title={modeLabel}
        data-mode={playMode}
        onClick={onCycleMode}
      >
        {PLAY_MODE_ICONS[playMode]}
      </button>
      <button
        type="button"
        className="player-button player-button--seek"
        aria-label="Reculer de 10 secondes"
        title="Reculer 10s"
        onClick={() => onSeekRelative(-10)}
      >
        <JumpIcon forward={false} />
      </button>
      <button type="button" className="player-button" aria-label="Piste précédente" title="Piste précédente" onClick={onPrevious}>
        <SkipBack size={20} fill="currentColor" aria-hidden="true" />
      </button>
      <button
        type="button"
        className="player-button player-button--play"
        aria-label={playLabel}
        title={isPlaying ? 'Pause' : 'Lecture'}
        onClick={onTogglePlay}
      >
        {isPlaying ? (
          <Pause size={22} fill="currentColor" aria-hidden="true" />
        ) : (
          <Play size={22} fill="currentColor" className="play-icon" aria-hidden="true" />
        )}
      </button>
      <button type="button" className="player-button" aria-label="Piste suivante" title="Piste suivante" onClick={onNext}>
        <SkipForward size={20} fill="currentColor" aria-hidden="true" />
      </button>
      <button
        type="button"
        className="player-button player-button--seek"
        aria-label="Avancer de 10 secondes"
        title="Avancer 10s"
        onClick={() => onSeekRelative(10)}
      >
        <JumpIcon forward />
      </button>
      <button
        type="button"
        className={repeatMode === 'off' ? 'player-button player-button--repeat' : 'player-button player-button--repeat active'}
        aria-label={repeatLabel}
        title={repeatLabel}
        aria-pressed={repeatMode !== 'off'}
        onClick={onCycleRepeat}
      >
        {repeatMode === 'one' ? <Repeat1 size={18} aria-hidden="true" /> : <Repeat size={18} aria-hidden="true" />}
      </button>
    </div>
  );
}
