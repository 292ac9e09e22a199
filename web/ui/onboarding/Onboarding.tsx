/**
 * The first-run questionnaire: a full-screen dialog of eight steps (business type, ambiances, energy,
 * lyrics, evolution over the day, styles to avoid, establishment identity, then the generated playlists).
 * The answers stay in memory until the onboarding completes; "Passer" completes it with defaults.
 */
import { useCallback, useMemo, useState } from 'react';
import { AnimatePresence, motion } from 'motion/react';
import { Dialog } from 'radix-ui';
import { useAuth } from '../../account/auth/AuthProvider';
import { createOnboardingService } from '../../account/onboarding/onboardingService';
import { useRpcClient } from '../../account/rpc/RpcProvider';
import { NOTICES } from '../../core/notices/notices';
import { ONBOARDING_NOTICES } from '../../core/onboarding/onboardingNotices';
import {
  answer,
  businessLabel,
  emptyIdentity,
  initialAnswers,
  submittedIdentity,
  toggleFilter,
  toggleMood,
  withSkipDefaults,
  type EstablishmentIdentity,
  type OnboardingAnswers,
} from '../../core/onboarding/answers';
import { keepIdentityPending, saveAnswers, sendIdentity, type GenerationOutcome } from '../../core/onboarding/saveAnswers';
import { useSettingsContext } from '../../core/settings/SettingsProvider';
import { STORAGE_KEYS } from '../../core/storage/keys';
import { removeKey } from '../../core/storage/storage';
import { usePlayerStore } from '../../core/stores/playerStore';
import { useUIStore } from '../../core/stores/uiStore';
import type { Track } from '../../core/tracks';
import { useMediaQuery } from '../components/useIsMobile';
import { Cascade } from './Cascade';
import { IdentityStep } from './IdentityStep';
import { AvoidStep, BusinessStep, DaypartStep, EnergyStep, LyricsStep, MoodStep } from './QuestionSteps';
import './onboarding.css';

export const STEP_COUNT = 8;
const IDENTITY_STEP = 6;
const CASCADE_STEP = 7;
const REDUCED_MOTION_QUERY = '(prefers-reduced-motion: reduce)';

/** Starts a list from its first track, without a history entry (the player logs what it really plays). */
function startList(tracks: Track[]): void {
  usePlayerStore.getState().playTrack(tracks[0], tracks, 0);
}

function ProgressBar({ step }: { step: number }) {
  return (
    <div
      className="onboarding-progress"
      role="progressbar"
      aria-label="Progression"
      aria-valuemin={1}
      aria-valuemax={STEP_COUNT}
      aria-valuenow={step + 1}
    >
      {Array.from({ length: STEP_COUNT }, (_, index) => (
        <span
          key={index}
          className={index <= step ? 'onboarding-progress__segment onboarding-progress__segment--active' : 'onboarding-progress__segment'}
        />
      ))}
    </div>
  );
}

export function Onboarding() {
  const { user, isGuest } = useAuth();
  const client = useRpcClient();
  const service = useMemo(() => createOnboardingService(client), [client]);
  const { setShowOnboarding, setUserPrefs } = useSettingsContext();
  const setStartPlayerTour = useUIStore((state) => state.setStartPlayerTour);
  const reducedMotion = useMediaQuery(REDUCED_MOTION_QUERY);

  const [step, setStep] = useState(0);
  const [answers, setAnswers] = useState<OnboardingAnswers>(initialAnswers);
  const [identity, setIdentity] = useState<EstablishmentIdentity>(emptyIdentity);
  const [generation, setGeneration] = useState<Promise<GenerationOutcome> | null>(null);
  const [busy, setBusy] = useState(false);

  const complete = useCallback(
    (final: OnboardingAnswers) => {
      setUserPrefs({
        businessType: final.businessType ?? undefined,
        moods: [...final.moods],
        completedAt: Date.now(),
        ambiance: final.moods[0] ?? null,
        energyLevel: final.energyLevel,
        lyricsPreference: final.lyricsPreference,
        daypartMode: final.daypartMode,
        negativeFilters: [...final.negativeFilters],
      });
      setShowOnboarding(false);
      setStartPlayerTour(true);
      NOTICES.onboardingComplete();
    },
    [setUserPrefs, setShowOnboarding, setStartPlayerTour],
  );

  const submitIdentity = () => {
    const values = submittedIdentity(identity);
    keepIdentityPending(values);
    setStep(CASCADE_STEP);
    setGeneration(saveAnswers(answers, service));
    void sendIdentity(values, service);
  };

  const skip = async () => {
    if (busy) return;
    if (step === IDENTITY_STEP && user && !isGuest) {
      ONBOARDING_NOTICES.identityStepRequired();
      return;
    }
    const final = withSkipDefaults(answers);
    if (generation) {
      // The answers were saved when the identity step was left.
      complete(final);
      return;
    }
    setBusy(true);
    try {
      await saveAnswers(final, service);
    } finally {
      setBusy(false);
    }
    complete(final);
  };

  const customise = () => {
    removeKey(STORAGE_KEYS.onboarded, '[onboarding]');
    window.location.reload();
  };

  const back = () => setStep((current) => Math.max(0, current - 1));
  const next = () => setStep((current) => Math.min(CASCADE_STEP, current + 1));

  const body = (() => {
    switch (step) {
      case 0:
        return (
          <BusinessStep
            reducedMotion={reducedMotion}
            onChoose={(type) => {
              setAnswers((current) => answer(current, 'businessType', type));
              setStep(1);
            }}
          />
        );
      case 1:
        return (
          <MoodStep
            answers={answers}
            onBack={back}
            onNext={next}
            onToggle={(mood) => setAnswers((current) => answer(current, 'moods', toggleMood(current.moods, mood)))}
          />
        );
      case 2:
        return (
          <EnergyStep
            answers={answers}
            onBack={back}
            onNext={next}
            onChange={(level) => setAnswers((current) => answer(current, 'energyLevel', level))}
          />
        );
      case 3:
        return (
          <LyricsStep
            answers={answers}
            onBack={back}
            onNext={next}
            onChoose={(choice) => setAnswers((current) => answer(current, 'lyricsPreference', choice))}
          />
        );
      case 4:
        return (
          <DaypartStep
            answers={answers}
            onBack={back}
            onNext={next}
            onChoose={(mode) => setAnswers((current) => answer(current, 'daypartMode', mode))}
          />
        );
      case 5:
        return (
          <AvoidStep
            answers={answers}
            onBack={back}
            onToggle={(filter) =>
              setAnswers((current) => answer(current, 'negativeFilters', toggleFilter(current.negativeFilters, filter)))
            }
            onAcceptAll={() => {
              setAnswers((current) => answer(current, 'negativeFilters', []));
              setStep(IDENTITY_STEP);
            }}
            onFinish={() => setStep(IDENTITY_STEP)}
          />
        );
      case IDENTITY_STEP:
        return <IdentityStep identity={identity} onChange={setIdentity} onBack={back} onSubmit={submitIdentity} />;
      default:
        return generation ? (
          <Cascade
            businessLabel={businessLabel(answers.businessType)}
            generation={generation}
            reducedMotion={reducedMotion}
            startList={startList}
            onComplete={() => complete(answers)}
            onCustomise={customise}
          />
        ) : null;
    }
  })();

  const slide = reducedMotion
    ? { initial: { opacity: 0 }, animate: { opacity: 1 }, exit: { opacity: 0 } }
    : { initial: { opacity: 0, x: 50 }, animate: { opacity: 1, x: 0 }, exit: { opacity: 0, x: -50 } };

  return (
    <Dialog.Root open onOpenChange={() => undefined}>
      <Dialog.Portal>
        <Dialog.Content
          className="onboarding"
          aria-describedby={undefined}
          onEscapeKeyDown={(event) => event.preventDefault()}
          onInteractOutside={(event) => event.preventDefault()}
        >
          <Dialog.Title asChild>
            <span className="visually-hidden">Bienvenue sur Calmeria</span>
          </Dialog.Title>
          <header className="onboarding__header">
            <ProgressBar step={step} />
            <button type="button" className="button onboarding__skip" disabled={busy} onClick={() => void skip()}>
              Passer
            </button>
          </header>
          <div className="onboarding__body">
            <AnimatePresence mode="wait" initial={false}>
              <motion.div key={step} className="onboarding__step" {...slide} transition={{ duration: 0.25 }}>
                {body}
              </motion.div>
            </AnimatePresence>
          </div>
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
