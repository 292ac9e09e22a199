/**
 * The full-screen player: a dialog washed in the cover's colours with the cover, the visualiser, the
 * track's tags and provenance badge, the position slider, the transport and a few actions. It holds a
 * screen wake lock and listens to Escape and the arrow keys only while open; it renders nothing while
 * closed or without a current track (its closing animation aside).
 */
import { AnimatePresence, motion, type PanInfo } from 'motion/react';
import { ChevronDown, Heart, ListMusic, Music, Pause, PictureInPicture2, Play, SkipBack, SkipForward, Volume2 } from 'lucide-react';
import { useCallback, useEffect, useRef, useState, type CSSProperties, type RefObject } from 'react';
import { createPortal } from 'react-dom';
import { Dialog } from 'radix-ui';
import { useWakeLock } from '../../core/audio/useWakeLock';
import { CONFIG } from '../../core/config';
import { genreName, gradientForName, type Track } from '../../core/tracks';
import { useCoverPalette } from '../components/coverPalette';
import { formatTime } from '../components/formatTime';
import { haptic } from '../components/haptics';
import { coverKind } from '../components/PlaylistCover';
import { useIsMobile, useMediaQuery } from '../components/useIsMobile';
import { usePictureInPicture } from './pictureInPicture';
import { PipMiniPlayer } from './PipMiniPlayer';
import type { ProvenanceChecker } from '../../account/compliance/provenance';
import { useFrequencyFrames } from './useFrequencyFrames';
import { isComposedTrack } from '../../core/composed/composedTrack';
import { useProvenance } from './useProvenance';
import { paintFrame, Visualiser } from './Visualiser';
import './nowPlaying.css';

export interface NowPlayingViewProps {
  open: boolean;
  onClose: () => void;
  track: Track | null;
  isPlaying: boolean;
  onTogglePlay: () => void;
  onPrevious: () => void;
  onNext: () => void;
  isLiked: boolean;
  onToggleLike: () => void;
  /** Seconds. */
  elapsed: number;
  /** Seconds; 0 while not yet known. */
  duration: number;
  onSeek: (seconds: number) => void;
  volume: number;
  onVolumeChange: (volume: number) => void;
  onOpenQueue: () => void;
  /** A fixed frequency array (0–255 per bin) for the visualiser. */
  frequencyData?: ArrayLike<number> | null;
  /** The shared analyser; while open and playing, the visualiser follows it at animation-frame rate. */
  analyserRef?: RefObject<AnalyserNode | null>;
  /** Sent with the provenance request. */
  accessToken?: string | null;
  provenanceChecker?: ProvenanceChecker;
}

export const REDUCED_MOTION_QUERY = '(prefers-reduced-motion: reduce)';
const ARROW_SEEK_S = 5;
const CLOSE_DRAG_VELOCITY = 500;
const CLOSE_DRAG_DISTANCE = 150;
const SPRING = { type: 'spring', duration: 0.4, bounce: 0.15 } as const;

const USAGE_PRO_TIP = 'Catalogue IA — hors répertoire SACEM (usage commercial professionnel)';
const AI_ACT_TIP = 'Cette musique est générée par IA — Conformité AI Act art.50';
const C2PA_VERIFIED = 'Manifest C2PA présent — origine IA attestée';
const C2PA_PENDING = 'Manifest C2PA en attente';
const COMPOSED_HERE = 'Composé sur cet ordinateur';
const COMPOSED_HERE_TIP = 'Composé sur cet ordinateur — pas de manifest C2PA';

/** A drag released fast enough downwards, or far enough, closes the view. */
export function shouldCloseAfterDrag(info: Pick<PanInfo, 'velocity' | 'offset'>): boolean {
  return info.velocity.y > CLOSE_DRAG_VELOCITY || info.offset.y > CLOSE_DRAG_DISTANCE;
}

/** The arrow-key target: 5 s back or forward, kept within [0, duration] (no upper bound while unknown). */
export function arrowSeekTarget(elapsed: number, duration: number, direction: -1 | 1): number {
  const target = Math.max(0, elapsed + direction * ARROW_SEEK_S);
  return duration > 0 ? Math.min(target, duration) : target;
}

/** The cover address the view may draw, or null for the name gradient. */
export function drawableCover(cover: string | null | undefined): string | null {
  if (!cover || coverKind(cover) !== 'address') return null;
  if (/^https?:/.test(cover) && !CONFIG.remoteCovers) return null;
  return cover;
}

function TrackCover({ track, address }: { track: Track; address: string | null }) {
  const [failed, setFailed] = useState<string | null>(null);
  if (address && failed !== address) {
    return <img className="now-playing__cover" src={address} alt={track.title} draggable={false} onError={() => setFailed(address)} />;
  }
  return (
    <div
      className="now-playing__cover now-playing__cover--gradient"
      style={{ background: gradientForName(track.title) }}
      aria-hidden="true"
    >
      <Music className="now-playing__cover-icon" strokeWidth={1.25} />
    </div>
  );
}

export function NowPlayingView(props: NowPlayingViewProps) {
  const { open, onClose, track, isPlaying, elapsed, duration, onSeek, analyserRef } = props;
  const shown = open && track !== null;
  const isMobile = useIsMobile();
  const reducedMotion = useMediaQuery(REDUCED_MOTION_QUERY);
  const coverAddress = drawableCover(track?.cover);
  const palette = useCoverPalette(coverAddress);
  // Asked only while shown: the badge is seen nowhere else. A track composed here has no manifest on the
  // service, which is never asked about it.
  const composedHere = isComposedTrack(track);
  const provenance = useProvenance(shown && !composedHere ? track?.id : null, props.accessToken ?? null, props.provenanceChecker);
  const pip = usePictureInPicture();
  const canvasRef = useRef<HTMLCanvasElement | null>(null);
  const dialogRef = useRef<HTMLDivElement | null>(null);

  useWakeLock(shown);

  // Live visualiser frames, only while the view is open and the music plays.
  const drawLive = useCallback((data: Uint8Array) => paintFrame(canvasRef.current, data, true), []);
  useFrequencyFrames(analyserRef, shown && isPlaying && !reducedMotion, drawLive);

  // Latest position for the key listener, which lives as long as the view is open.
  const timeRef = useRef({ elapsed, duration, onSeek, onClose });
  useEffect(() => {
    timeRef.current = { elapsed, duration, onSeek, onClose };
  });
  useEffect(() => {
    if (!shown) return;
    const onKeyDown = (event: KeyboardEvent) => {
      const now = timeRef.current;
      if (event.key === 'Escape') {
        now.onClose();
      } else if (event.key === 'ArrowLeft' || event.key === 'ArrowRight') {
        event.preventDefault();
        now.onSeek(arrowSeekTarget(now.elapsed, now.duration, event.key === 'ArrowLeft' ? -1 : 1));
      }
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, [shown]);

  // The mini window goes when there is nothing left to show in it.
  const closePip = pip.close;
  useEffect(() => {
    if (!track && pip.pipWindow) closePip();
  }, [track, pip.pipWindow, closePip]);

  const onDragEnd = (_event: unknown, info: PanInfo) => {
    if (!shouldCloseAfterDrag(info)) return;
    haptic('medium');
    onClose();
  };
  const withMobileHaptic = (action: () => void) => () => {
    if (isMobile) haptic('medium');
    action();
  };

  const animation = reducedMotion
    ? { initial: false as const }
    : {
        initial: { y: 100, opacity: 0 },
        animate: { y: 0, opacity: 1 },
        exit: { y: 100, opacity: 0 },
        transition: SPRING,
      };

  // Until the deck reports its length, the catalogue's nominal length stands in for the display.
  const shownDuration = duration > 0 ? duration : (track?.duration ?? 0);
  const sliderMax = shownDuration > 0 ? shownDuration : 100;
  const remaining = Math.max(0, shownDuration - elapsed);
  const volumePercent = Math.round(props.volume * 100);

  return (
    <>
      {/* The dialog primitive keeps the focus inside while open and gives it back on close; the keys are
          handled by the listener above, so its own Escape handling stands aside. */}
      <Dialog.Root open={shown} modal>
        <AnimatePresence>
          {shown && track ? (
            <Dialog.Portal forceMount key="now-playing">
              <Dialog.Content
                asChild
                forceMount
                aria-describedby={undefined}
                onEscapeKeyDown={(event) => event.preventDefault()}
                // The dialog itself takes the focus, so that no control shows a focus ring at opening.
                onOpenAutoFocus={(event) => {
                  event.preventDefault();
                  dialogRef.current?.focus();
                }}
                onPointerDownOutside={(event) => event.preventDefault()}
                onInteractOutside={(event) => event.preventDefault()}
              >
                <motion.div
                  ref={dialogRef}
                  aria-modal="true"
                  className={`now-playing${isPlaying && !reducedMotion ? ' breathing' : ''}${isMobile ? ' now-playing--mobile' : ''}`}
                  style={{ background: `linear-gradient(135deg, ${palette.vivid} 0%, ${palette.darkVivid} 100%)` }}
                  {...animation}
                  // Sliders keep their own gesture: a drag never starts on an input.
                  drag={isMobile ? 'y' : false}
                  dragConstraints={{ top: 0, bottom: 0 }}
                  dragElastic={{ top: 0, bottom: 0.3 }}
                  onDragEnd={onDragEnd}
                >
                  <Dialog.Title asChild>
                    <span className="visually-hidden">{`Lecture en cours : ${track.title}`}</span>
                  </Dialog.Title>
                  <div className="now-playing__top">
                    {isMobile ? <span className="now-playing__grabber" aria-hidden="true" /> : null}
                    <button type="button" className="now-playing__icon-button now-playing__close" aria-label="Fermer" onClick={onClose}>
                      <ChevronDown size={28} />
                    </button>
                  </div>

                  <div className="now-playing__body">
                    <div className="now-playing__art">
                      <TrackCover track={track} address={coverAddress} />
                    </div>

                    <div className="now-playing__panel">
                      {reducedMotion ? null : <Visualiser playing={isPlaying} frequencyData={props.frequencyData} canvasRef={canvasRef} />}

                      <div className="now-playing__heading">
                        <h2 className="now-playing__title">{track.title}</h2>
                        <p className="now-playing__artist">{track.artist}</p>
                      </div>

                      <ul className="now-playing__tags" aria-label="Caractéristiques du morceau">
                        <li className="now-playing__tag">{track.bpm} BPM</li>
                        <li className="now-playing__tag">{genreName(track.genre)}</li>
                        {track.energy ? <li className="now-playing__tag">Énergie {track.energy}/100</li> : null}
                        {track.camelot ? <li className="now-playing__tag">Camelot {track.camelot}</li> : null}
                        <li
                          className="now-playing__tag now-playing__tag--badge"
                          title={USAGE_PRO_TIP}
                          aria-label="Catalogue IA usage professionnel"
                        >
                          ✓ Usage pro
                        </li>
                        <li
                          className="now-playing__tag now-playing__tag--badge"
                          title={AI_ACT_TIP}
                          aria-label="Musique IA conforme AI Act art.50"
                        >
                          ✓ IA — AI Act
                        </li>
                        {composedHere ? (
                          <li className="now-playing__tag now-playing__tag--badge" title={COMPOSED_HERE_TIP} aria-label={COMPOSED_HERE_TIP}>
                            {COMPOSED_HERE}
                          </li>
                        ) : provenance === 'verified' ? (
                          <li
                            className="now-playing__tag now-playing__tag--badge now-playing__tag--verified"
                            title={C2PA_VERIFIED}
                            aria-label={C2PA_VERIFIED}
                          >
                            ✓ C2PA
                          </li>
                        ) : (
                          <li className="now-playing__tag now-playing__tag--pending" title={C2PA_PENDING} aria-label={C2PA_PENDING}>
                            C2PA pending
                          </li>
                        )}
                      </ul>

                      <div className="now-playing__progress">
                        <input
                          type="range"
                          className="now-playing__slider"
                          min={0}
                          max={sliderMax}
                          step="any"
                          value={Math.min(elapsed, sliderMax)}
                          aria-label="Position de lecture"
                          aria-valuetext={`${formatTime(elapsed)} sur ${formatTime(shownDuration)}`}
                          onChange={(event) => onSeek(Number(event.target.value))}
                          style={{ '--fill': `${(Math.min(elapsed, sliderMax) / sliderMax) * 100}%` } as CSSProperties}
                        />
                        <div className="now-playing__times">
                          <span>{formatTime(elapsed)}</span>
                          <span>-{formatTime(remaining)}</span>
                        </div>
                      </div>

                      <div className="now-playing__transport">
                        <button
                          type="button"
                          className="now-playing__icon-button"
                          aria-label="Précédent"
                          onClick={withMobileHaptic(props.onPrevious)}
                        >
                          <SkipBack size={32} fill="currentColor" />
                        </button>
                        <button
                          type="button"
                          className="now-playing__play"
                          aria-label={isPlaying ? 'Pause' : 'Lecture'}
                          onClick={props.onTogglePlay}
                        >
                          {isPlaying ? <Pause size={40} fill="currentColor" /> : <Play size={40} fill="currentColor" />}
                        </button>
                        <button
                          type="button"
                          className="now-playing__icon-button"
                          aria-label="Suivant"
                          onClick={withMobileHaptic(props.onNext)}
                        >
                          <SkipForward size={32} fill="currentColor" />
                        </button>
                      </div>

                      <div className="now-playing__actions">
                        <button
                          type="button"
                          className={`now-playing__icon-button now-playing__like${props.isLiked ? ' is-liked' : ''}`}
                          aria-label={props.isLiked ? 'Retirer favori' : 'Ajouter favori'}
                          aria-pressed={props.isLiked}
                          onClick={props.onToggleLike}
                        >
                          <Heart size={24} fill={props.isLiked ? 'currentColor' : 'none'} />
                        </button>
                        <label className="now-playing__volume">
                          <Volume2 size={20} aria-hidden="true" />
                          <input
                            type="range"
                            className="now-playing__slider"
                            min={0}
                            max={1}
                            step={0.01}
                            value={props.volume}
                            aria-label="Volume"
                            aria-valuetext={`${volumePercent}%`}
                            onChange={(event) => props.onVolumeChange(Number(event.target.value))}
                            style={{ '--fill': `${volumePercent}%` } as CSSProperties}
                          />
                        </label>
                        <button
                          type="button"
                          className="now-playing__icon-button"
                          aria-label="Ouvrir la file de lecture"
                          title="File d'attente"
                          onClick={props.onOpenQueue}
                        >
                          <ListMusic size={24} />
                        </button>
                        {pip.supported ? (
                          <button
                            type="button"
                            className="now-playing__icon-button"
                            aria-label="Ouvrir Picture-in-Picture"
                            title="Picture-in-Picture"
                            onClick={() => void pip.open()}
                          >
                            <PictureInPicture2 size={24} />
                          </button>
                        ) : null}
                      </div>
                    </div>
                  </div>
                </motion.div>
              </Dialog.Content>
            </Dialog.Portal>
          ) : null}
        </AnimatePresence>
      </Dialog.Root>
      {pip.pipWindow && track
        ? createPortal(
            <PipMiniPlayer
              track={track}
              coverAddress={coverAddress}
              isPlaying={isPlaying}
              onTogglePlay={props.onTogglePlay}
              onNext={props.onNext}
              onClose={pip.close}
            />,
            pip.pipWindow.document.body,
          )
        : null}
    </>
  );
}

export default NowPlayingView;
