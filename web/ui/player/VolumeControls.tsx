/**
 * The right-hand column of the player bar: volume, the queue drawer toggle and, where the web view lets
 * the page choose, the audio output button. Where the bar is narrow (below 1000 px) the style sheet shows
 * a speaker button in place of the slider; it opens the same slider in a small popover.
 */
import { lazy, Suspense, useId, useRef, useState, type CSSProperties } from 'react';
import { Airplay, ListMusic, Volume1, Volume2, VolumeX } from 'lucide-react';

export interface VolumeControlsProps {
  volume: number;
  onVolumeChange: (volume: number) => void;
  queueOpen: boolean;
  onToggleQueue: () => void;
  output: { supported: boolean; picking: boolean; pickOutput: () => void };
}

/** The popover around the narrow bar's slider, fetched at its first opening. */
const VolumePopover = lazy(() => import('./VolumePopover'));

function SpeakerIcon({ volume }: { volume: number }) {
  if (volume <= 0) return <VolumeX size={18} aria-hidden="true" />;
  if (volume < 0.5) return <Volume1 size={18} aria-hidden="true" />;
  return <Volume2 size={18} aria-hidden="true" />;
}

function VolumeRange({ volume, onVolumeChange }: Pick<VolumeControlsProps, 'volume' | 'onVolumeChange'>) {
  const percent = Math.round(volume * 100);
  return (
    <input
      type="range"
      className="player-volume__range"
      min={0}
      max={1}
      step={0.01}
      value={volume}
      aria-label="Volume"
      aria-valuetext={`${percent}%`}
      style={{ '--fill': `${percent}%` } as CSSProperties}
      onChange={(event) => onVolumeChange(Number(event.currentTarget.value))}
    />
  );
}

export function VolumeControls({ volume, onVolumeChange, queueOpen, onToggleQueue, output }: VolumeControlsProps) {
  const percent = Math.round(volume * 100);
  const [popoverOpen, setPopoverOpen] = useState(false);
  const speakerRef = useRef<HTMLButtonElement>(null);
  const popoverId = useId();
  return (
    <div className="player-volume">
      <span className="player-volume__icon">
        <SpeakerIcon volume={volume} />
      </span>
      <VolumeRange volume={volume} onVolumeChange={onVolumeChange} />
      <button
        ref={speakerRef}
        type="button"
        className="player-button player-button--small player-volume__toggle"
        aria-label={`Régler le volume (${percent} %)`}
        title="Volume"
        aria-haspopup="dialog"
        aria-expanded={popoverOpen}
        aria-controls={popoverOpen ? popoverId : undefined}
        onClick={() => setPopoverOpen((open) => !open)}
      >
        <SpeakerIcon volume={volume} />
      </button>
      {popoverOpen ? (
        <Suspense fallback={null}>
          <VolumePopover id={popoverId} anchorRef={speakerRef} onClose={() => setPopoverOpen(false)}>
            <VolumeRange volume={volume} onVolumeChange={onVolumeChange} />
          </VolumePopover>
        </Suspense>
      ) : null}
      <button
        type="button"
        className={queueOpen ? 'player-button player-button--small active' : 'player-button player-button--small'}
        aria-label={queueOpen ? 'Fermer la file de lecture' : 'Ouvrir la file de lecture'}
        title={queueOpen ? 'Fermer la file' : "File d'attente"}
        aria-pressed={queueOpen}
        onClick={onToggleQueue}
      >
        <ListMusic size={18} aria-hidden="true" />
      </button>
      {output.supported ? (
        <button
          type="button"
          className="player-button player-button--small player-volume__output"
          aria-label="Choisir la sortie audio"
          title="AirPlay"
          disabled={output.picking}
          onClick={output.pickOutput}
        >
          <Airplay size={18} aria-hidden="true" />
        </button>
      ) : null}
    </div>
  );
}
