/**
 * The TV mode (`/kiosk`): a full-screen now-playing display for a screen in the shop. It follows the
 * current track and the play state as they change (tray, keyboard, schedule) and keeps the screen awake
 * while shown. `k` and Escape leave it through the global shortcuts; the player keeps playing meanwhile.
 */
import { useState } from 'react';
import { useNavigate } from '../router';
import { useWakeLock } from '../../core/audio/useWakeLock';
import { CONFIG } from '../../core/config';
import { genreName, gradientForName, type Track } from '../../core/tracks';
import { coverKind, PlaylistCover } from '../components/PlaylistCover';
import { useCurrentTrack, usePlayingFlag } from '../shell/playerPort';
import './kiosk.css';

/** The image a cover value stands for, or null when there is none to draw (no cover, remote covers off). */
export function coverImageAddress(cover: string | null | undefined): string | null {
  switch (coverKind(cover)) {
    case 'address':
      return /^https?:/.test(cover as string) && !CONFIG.remoteCovers ? null : (cover as string);
    case 'key':
      return `/covers/${cover}.jpg`;
    default:
      return null;
  }
}

/**
 * Half the screen height, following the window when it is resized; on a screen in portrait narrower than
 * that, it keeps a margin on each side instead of overflowing.
 */
const COVER_SIDE = 'min(50vh, 84vw)';
const COVER_BOX = { width: COVER_SIDE, height: COVER_SIDE } as const;

function EqualizerBars() {
  return (
    <div className="kiosk__bars" data-testid="kiosk-bars" aria-hidden="true">
      <span />
      <span />
      <span />
    </div>
  );
}

export interface KioskScreenProps {
  track: Track | null;
  isPlaying: boolean;
  onExit: () => void;
}

export function KioskScreen({ track, isPlaying, onExit }: KioskScreenProps) {
  // A cover that cannot be loaded gives way to the title's gradient, like a missing one.
  const [failedCover, setFailedCover] = useState<string | null>(null);
  if (!track) {
    return (
      <div className="kiosk-empty">
        <p>Aucune ambiance en cours</p>
      </div>
    );
  }
  const address = coverImageAddress(track.cover);
  const backdrop = address !== null && address !== failedCover ? address : null;
  return (
    <div className="kiosk" style={backdrop ? undefined : { background: gradientForName(track.title) }}>
      {backdrop ? (
        <img
          className="kiosk__backdrop"
          src={backdrop}
          alt=""
          aria-hidden="true"
          decoding="async"
          onError={() => setFailedCover(backdrop)}
        />
      ) : null}
      <PlaylistCover className="kiosk__cover" cover={track.cover} name={track.title} size={512} style={COVER_BOX} />
      <div className="kiosk__text">
        <h1 className="kiosk__title">{track.title}</h1>
        <p className="kiosk__meta">{`${track.bpm} BPM • ${genreName(track.genre)}`}</p>
      </div>
      <p className="kiosk__brand">Calmeria · Sans SACEM</p>
      <button type="button" className="kiosk__exit" aria-label="Quitter le mode TV" onClick={onExit}>
        ✕
      </button>
      {isPlaying ? <EqualizerBars /> : null}
    </div>
  );
}

export default function KioskView() {
  const track = useCurrentTrack();
  const isPlaying = usePlayingFlag();
  const navigate = useNavigate();
  useWakeLock(true);
  return <KioskScreen track={track} isPlaying={isPlaying} onExit={() => navigate('/')} />;
}
