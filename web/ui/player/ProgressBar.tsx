/**
 * The progress row of the player bar: elapsed time, the bar (click to move there, arrow keys for 5 s
 * steps) and the duration.
 */
import type { KeyboardEvent, MouseEvent } from 'react';
import { formatTime } from '../components/formatTime';
import { seekTarget } from './progress';

const KEY_STEP_S = 5;

export interface ProgressBarProps {
  elapsed: number;
  duration: number;
  /** 0 to 100. */
  percent: number;
  onSeek: (seconds: number) => void;
}

export function ProgressBar({ elapsed, duration, percent, onSeek }: ProgressBarProps) {
  const onClick = (event: MouseEvent<HTMLDivElement>) => {
    const { left, width } = event.currentTarget.getBoundingClientRect();
    const target = seekTarget(event.clientX, left, width, duration);
    if (target !== null) onSeek(target);
  };
  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (duration <= 0) return;
    const step = event.key === 'ArrowRight' ? KEY_STEP_S : event.key === 'ArrowLeft' ? -KEY_STEP_S : 0;
    if (step === 0) return;
    event.preventDefault();
    onSeek(Math.min(duration, Math.max(0, elapsed + step)));
  };
  return (
    <div className="player-progress">
      <span className="player-progress__time" data-testid="player-elapsed">
        {formatTime(elapsed)}
      </span>
      <div
        className="player-progress__bar"
        role="slider"
        tabIndex={0}
        aria-label="Progression de la piste"
        aria-valuemin={0}
        aria-valuemax={Math.floor(duration)}
        aria-valuenow={Math.floor(elapsed)}
        aria-valuetext={`${formatTime(elapsed)} sur ${formatTime(duration)}`}
        onClick={onClick}
        onKeyDown={onKeyDown}
      >
        <div className="player-progress__track">
          <div className="player-progress__fill" style={{ width: `${percent}%` }} />
        </div>
      </div>
      <span className="player-progress__time player-progress__time--total" data-testid="player-duration">
        {formatTime(duration)}
      </span>
    </div>
  );
}
