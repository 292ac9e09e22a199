/**
 * Step 7, the cascade: a short loading phase (at least 3 s, and until the generation has answered), then
 * either the generated playlists with an automatic preview of the signature playlist, or "Presque prêt…".
 */
import { useEffect, useRef, useState } from 'react';
import { motion } from 'motion/react';
import {
  badgeLabel,
  generatedCoverGradient,
  resolvedTracks,
  signaturePlaylist,
  trackCountLabel,
  type GeneratedPlaylist,
} from '../../core/onboarding/madeForYou';
import type { GenerationOutcome } from '../../core/onboarding/saveAnswers';
import type { Track } from '../../core/tracks';
import { recordUsageEvent } from '../../core/usage/recorder';

export const LOADING_MIN_MS = 3000;
const MESSAGE_EVERY_MS = 1000;
const PREVIEW_DELAY_MS = 1600;
const PREVIEW_DELAY_REDUCED_MS = 300;
const PREVIEW_OVERLAY_MS = 30_000;

export interface CascadeProps {
  businessLabel: string;
  generation: Promise<GenerationOutcome>;
  reducedMotion: boolean;
  /** Starts a list from its first track; throws when playback cannot start. */
  startList: (tracks: Track[]) => void;
  onComplete: () => void;
  onCustomise: () => void;
}

function LoadingPhase({ businessLabel, reducedMotion }: { businessLabel: string; reducedMotion: boolean }) {
  const messages = [`Analyse de votre ${businessLabel}…`, 'Sélection dans votre catalogue…', 'Composition de vos 8 playlists…'];
  const [shown, setShown] = useState(reducedMotion ? messages.length : 1);
  useEffect(() => {
    if (shown >= messages.length) return;
    const timer = window.setTimeout(() => setShown(shown + 1), MESSAGE_EVERY_MS);
    return () => window.clearTimeout(timer);
  }, [shown, messages.length]);
  return (
    <div className="cascade-loading" role="status">
      {messages.slice(0, shown).map((message) => (
        <p key={message} className="cascade-loading__line">
          {message}
        </p>
      ))}
      <span className="cascade-dots" aria-hidden="true">
        <span />
        <span />
        <span />
      </span>
    </div>
  );
}

/** The generation's outcome, once it has answered and the loading phase has lasted its minimum. */
function useOutcome(generation: Promise<GenerationOutcome>): GenerationOutcome | null {
  const [outcome, setOutcome] = useState<GenerationOutcome | null>(null);
  useEffect(() => {
    let live = true;
    const minimum = new Promise((resolve) => window.setTimeout(resolve, LOADING_MIN_MS));
    void Promise.all([generation, minimum]).then(([result]) => {
      if (live) setOutcome(result);
    });
    return () => {
      live = false;
    };
  }, [generation]);
  return outcome;
}

export function Cascade({ businessLabel, generation, reducedMotion, startList, onComplete, onCustomise }: CascadeProps) {
  const outcome = useOutcome(generation);
  if (!outcome) return <LoadingPhase businessLabel={businessLabel} reducedMotion={reducedMotion} />;
  if (outcome.failed || outcome.playlists.length === 0) {
    return (
      <section className="onboarding-step cascade" aria-labelledby="cascade-title">
        <h2 id="cascade-title" className="onboarding-step__title">
          Presque prêt…
        </h2>
        <p className="onboarding-step__text">
          {outcome.failed
            ? 'Vos playlists seront prêtes au prochain lancement. Une erreur est survenue.'
            : 'Catalogue en cours de constitution — revenez bientôt pour vos playlists personnalisées.'}
        </p>
        <div className="onboarding-nav onboarding-nav--end">
          <button type="button" className="button button--primary" onClick={onComplete}>
            Continuer →
          </button>
        </div>
      </section>
    );
  }
  return (
    <GeneratedPlaylists
      playlists={outcome.playlists}
      reducedMotion={reducedMotion}
      startList={startList}
      onComplete={onComplete}
      onCustomise={onCustomise}
    />
  );
}

type PreviewState = 'waiting' | 'playing' | 'blocked' | 'over';

function GeneratedPlaylists({
  playlists,
  reducedMotion,
  startList,
  onComplete,
  onCustomise,
}: Omit<CascadeProps, 'businessLabel' | 'generation'> & { playlists: GeneratedPlaylist[] }) {
  const signature = signaturePlaylist(playlists);
  const [preview, setPreview] = useState<PreviewState>('waiting');
  const startRef = useRef(startList);
  startRef.current = startList;

  const startPreview = () => {
    const tracks = resolvedTracks(signature);
    if (!signature || tracks.length === 0) {
      setPreview('over');
      return;
    }
    try {
      startRef.current(tracks);
    } catch (error) {
      console.warn('[onboarding] preview did not start:', error);
      setPreview('blocked');
      return;
    }
    recordUsageEvent('auto_play_signature_started', { playlistId: signature.id });
    setPreview('playing');
  };
  const startPreviewRef = useRef(startPreview);
  startPreviewRef.current = startPreview;

  // Once per visit, shortly after the cards are shown.
  useEffect(() => {
    const timer = window.setTimeout(() => startPreviewRef.current(), reducedMotion ? PREVIEW_DELAY_REDUCED_MS : PREVIEW_DELAY_MS);
    return () => window.clearTimeout(timer);
  }, [reducedMotion]);

  useEffect(() => {
    if (preview !== 'playing') return;
    const timer = window.setTimeout(() => setPreview('over'), PREVIEW_OVERLAY_MS);
    return () => window.clearTimeout(timer);
  }, [preview]);

  const play = (playlist: GeneratedPlaylist) => {
    const tracks = resolvedTracks(playlist);
    if (tracks.length > 0) startList(tracks);
    recordUsageEvent('cascade_card_clicked', { kind: playlist.axes?.kind ?? '' });
  };

  const launch = () => {
    recordUsageEvent('cta_lancer_clicked');
    const tracks = resolvedTracks(signature);
    if (tracks.length > 0) startList(tracks);
    onComplete();
  };

  return (
    <section className="onboarding-step cascade" aria-labelledby="cascade-title">
      <h2 id="cascade-title" className="onboarding-step__title">
        Voici 8 playlists faites pour vous
      </h2>
      <p className="onboarding-step__text">Choisissez votre ambiance et commencez à écouter</p>
      <ul className="cascade-grid">
        {playlists.map((playlist, index) => {
          const isSignature = playlist === signature;
          return (
            <motion.li
              key={playlist.id || index}
              className="cascade-card"
              initial={{ opacity: 0, y: reducedMotion ? 0 : 20 }}
              animate={{ opacity: 1, y: 0 }}
              transition={reducedMotion ? { duration: 0.1 } : { duration: 0.4, delay: index * 0.15 }}
            >
              <button type="button" className="cascade-card__play" onClick={() => play(playlist)}>
                <span className="cascade-card__cover" style={{ background: generatedCoverGradient(playlist.id) }}>
                  <span className="cascade-card__badge">{badgeLabel(playlist.axes)}</span>
                  {isSignature && preview === 'playing' ? <span className="cascade-card__live">▶ Aperçu en cours…</span> : null}
                </span>
                <span className="cascade-card__name">{playlist.name}</span>
                <span className="cascade-card__count">{trackCountLabel(playlist.trackCount)}</span>
              </button>
              {isSignature && preview === 'blocked' ? (
                <button
                  type="button"
                  className="button cascade-card__unmute"
                  aria-label="Activer le son"
                  onClick={() => {
                    setPreview('waiting');
                    startPreview();
                  }}
                >
                  🔇 Activez le son
                </button>
              ) : null}
            </motion.li>
          );
        })}
      </ul>
      <div className="onboarding-nav onboarding-nav--end">
        <button type="button" className="button" onClick={onCustomise}>
          Personnaliser
        </button>
        <button type="button" className="button button--primary" onClick={launch}>
          Lancer maintenant
        </button>
      </div>
    </section>
  );
}
