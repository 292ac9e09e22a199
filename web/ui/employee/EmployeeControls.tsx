/**
 * The unlocked employee screen: large controls over the cover's colours. Play/pause, previous, next,
 * seeking, like, volume, and a way to another ambiance.
 */
import type { CSSProperties, KeyboardEvent, MouseEvent } from 'react';
import { Compass, Heart, Lock, LogOut, Pause, Play, SkipBack, SkipForward, Volume1, Volume2, VolumeX } from 'lucide-react';
import { genreName, type Track } from '../../core/tracks';
import { DEFAULT_PALETTE, useCoverPalette } from '../components/coverPalette';
import { formatTime } from '../components/formatTime';
import { PlaylistCover } from '../components/PlaylistCover';
import { seekTarget } from '../player/progress';
import { coverImageAddress } from '../views/KioskView';

const COVER_SIZE = 320;
const VOLUME_STEP = 0.05;
const KEY_SEEK_STEP_S = 5;
const VOLUME_WHEN_ABSENT = 0.7;

export interface EmployeeControlsProps {
  track: Track | null;
  isPlaying: boolean;
  onTogglePlay: () => void;
  /** Absent at the start of the list. */
  onPrevious?: () => void;
  onNext: () => void;
  liked?: boolean;
  /** Absent without a current track. */
  onToggleLike?: () => void;
  elapsed: number;
  duration: number;
  onSeek: (seconds: number) => void;
  volume?: number;
  onVolumeChange: (volume: number) => void;
  onChangeAmbiance: () => void;
  onLock: () => void;
  onExit: () => void;
}

/** Artist, then tempo and genre when the track has them. */
export function trackDetails(track: Track): string {
  let line = track.artist;
  if (track.bpm) line += ` · ${track.bpm} BPM`;
  if (track.genre) line += ` · ${genreName(track.genre)}`;
  return line;
}

function VolumeIcon({ volume }: { volume: number }) {
  if (volume <= 0) return <VolumeX size={24} aria-hidden="true" />;
  if (volume < 0.5) return <Volume1 size={24} aria-hidden="true" />;
  return <Volume2 size={24} aria-hidden="true" />;
}

function Progress({ elapsed, duration, onSeek }: Pick<EmployeeControlsProps, 'elapsed' | 'duration' | 'onSeek'>) {
  const share = Math.min(1, Math.max(0, elapsed / duration));
  const onClick = (event: MouseEvent<HTMLDivElement>) => {
    const { left, width } = event.currentTarget.getBoundingClientRect();
    const target = seekTarget(event.clientX, left, width, duration);
    if (target !== null) onSeek(target);
  };
  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    const step = event.key === 'ArrowRight' ? KEY_SEEK_STEP_S : event.key === 'ArrowLeft' ? -KEY_SEEK_STEP_S : 0;
    if (step === 0) return;
    event.preventDefault();
    onSeek(Math.min(duration, Math.max(0, elapsed + step)));
  };
  return (
    <div className="employee-progress">
      <span className="employee-progress__time" data-testid="employee-elapsed">
        {formatTime(elapsed)}
      </span>
      <div
        className="employee-progress__bar"
        role="slider"
        tabIndex={0}
        aria-label="Progression"
        aria-valuemin={0}
        aria-valuemax={Math.floor(duration)}
        aria-valuenow={Math.floor(elapsed)}
        aria-valuetext={`${formatTime(elapsed)} / ${formatTime(duration)}`}
        onClick={onClick}
        onKeyDown={onKeyDown}
      >
        <div className="employee-progress__fill" style={{ width: `${share * 100}%` }} />
      </div>
      <span className="employee-progress__time" data-testid="employee-duration">
        {formatTime(duration)}
      </span>
    </div>
  );
}

export function EmployeeControls(props: EmployeeControlsProps) {
  const { track, isPlaying, liked = false, onToggleLike, elapsed, duration, onSeek } = props;
  const palette = useCoverPalette(track ? coverImageAddress(track.cover) : null);
  const colours = track ? palette : DEFAULT_PALETTE;
  const volume = props.volume ?? VOLUME_WHEN_ABSENT;
  const percent = Math.round(volume * 100);
  const background = { background: `linear-gradient(135deg, ${colours.vivid} 0%, ${colours.darkVivid} 100%)` };

  return (
    <div className="employee employee--unlocked" style={background}>
      <div className="employee__shade" aria-hidden="true" />
      <div className="employee__top">
        <button type="button" className="employee__top-button" aria-label="Verrouiller" onClick={props.onLock}>
          <Lock size={18} aria-hidden="true" />
          <span>Verrouiller</span>
        </button>
        <button type="button" className="employee__top-button" aria-label="Sortir du mode employé" onClick={props.onExit}>
          <LogOut size={18} aria-hidden="true" />
          <span>Sortir</span>
        </button>
      </div>

      <div className="employee__body">
        {track ? (
          <PlaylistCover
            cover={track.cover}
            name={track.title}
            size={COVER_SIZE}
            className={isPlaying ? 'employee__cover is-playing' : 'employee__cover'}
          />
        ) : (
          <div className="employee__cover employee__cover--empty" style={{ width: COVER_SIZE, height: COVER_SIZE }} aria-hidden="true" />
        )}
        <div className="employee__text">
          <h1 className="employee__title">{track ? track.title : 'Aucune lecture en cours'}</h1>
          {track ? <p className="employee__details">{trackDetails(track)}</p> : null}
        </div>

        {duration > 0 ? <Progress elapsed={elapsed} duration={duration} onSeek={onSeek} /> : null}

        <div className="employee__transport">
          <button
            type="button"
            className="employee__round"
            aria-label="Piste précédente"
            disabled={!props.onPrevious}
            onClick={props.onPrevious}
          >
            <SkipBack size={30} fill="currentColor" aria-hidden="true" />
          </button>
          <button
            type="button"
            className="employee__round employee__round--play"
            aria-label={isPlaying ? 'Pause' : 'Lecture'}
            onClick={props.onTogglePlay}
          >
            {isPlaying ? (
              <Pause size={40} fill="currentColor" aria-hidden="true" />
            ) : (
              <Play size={40} fill="currentColor" aria-hidden="true" />
            )}
          </button>
          <button type="button" className="employee__round" aria-label="Piste suivante" onClick={props.onNext}>
            <SkipForward size={30} fill="currentColor" aria-hidden="true" />
          </button>
        </div>

        <div className="employee__actions">
          {track && onToggleLike ? (
            <button
              type="button"
              className={liked ? 'employee__action liked' : 'employee__action'}
              aria-label={liked ? 'Retirer des favoris' : 'Ajouter aux favoris'}
              aria-pressed={liked}
              onClick={onToggleLike}
            >
              <Heart size={20} fill={liked ? 'currentColor' : 'none'} aria-hidden="true" />
              <span>{liked ? 'Aimée' : "J'aime"}</span>
            </button>
          ) : null}
          <button type="button" className="employee__action" onClick={props.onChangeAmbiance}>
            <Compass size={20} aria-hidden="true" />
            <span>Changer d&apos;ambiance</span>
          </button>
        </div>

        <div className="employee__volume">
          <VolumeIcon volume={volume} />
          <input
            type="range"
            className="employee__volume-range"
            min={0}
            max={1}
            step={VOLUME_STEP}
            value={volume}
            aria-label="Volume"
            aria-valuetext={`${percent}%`}
            style={{ '--fill': `${percent}%` } as CSSProperties}
            onChange={(event) => props.onVolumeChange(Number(event.currentTarget.value))}
          />
          <span className="employee__volume-value">{`${percent}%`}</span>
        </div>
      </div>
    </div>
  );
}
