/**
 * Steps 0 to 5 of the onboarding: business type, ambiances, energy, lyrics, evolution over the day and
 * styles to avoid. Each step shows the current answers and reports the user's choices; the onboarding holds
 * the answers.
 */
import { useState, type ReactNode } from 'react';
import { motion } from 'motion/react';
import { Briefcase, Building2, Dumbbell, Flower2, Scissors, ShoppingBag, UtensilsCrossed, Wine, type LucideIcon } from 'lucide-react';
import {
  BUSINESS_CHOICES,
  DAYPART_CHOICES,
  ENERGY_CHOICES,
  LYRICS_CHOICES,
  MAX_MOODS,
  MOOD_CHOICES,
  NEGATIVE_FILTER_CHOICES,
  type DaypartMode,
  type EnergyLevel,
  type LyricsPreference,
  type NegativeFilter,
  type OnboardingAnswers,
  type OnboardingBusinessType,
  type OnboardingMood,
} from '../../core/onboarding/answers';

const BUSINESS_ICONS: Readonly<Record<OnboardingBusinessType, LucideIcon>> = {
  restaurant: UtensilsCrossed,
  bar: Wine,
  salon: Scissors,
  boutique: ShoppingBag,
  spa: Flower2,
  gym: Dumbbell,
  hotel: Building2,
  office: Briefcase,
};

export function StepFrame({ title, text, children }: { title: string; text: ReactNode; children: ReactNode }) {
  return (
    <section className="onboarding-step" aria-labelledby="onboarding-step-title">
      <h2 id="onboarding-step-title" className="onboarding-step__title">
        {title}
      </h2>
      <p className="onboarding-step__text">{text}</p>
      {children}
    </section>
  );
}

export function StepNav({ onBack, children }: { onBack: () => void; children: ReactNode }) {
  return (
    <div className="onboarding-nav">
      <button type="button" className="button onboarding-nav__back" onClick={onBack}>
        ← Retour
      </button>
      <span className="onboarding-nav__forward">{children}</span>
    </div>
  );
}

function ContinueButton({ disabled = false, onClick, label = 'Continuer →' }: { disabled?: boolean; onClick: () => void; label?: string }) {
  return (
    <button type="button" className="button button--primary" disabled={disabled} onClick={onClick}>
      {label}
    </button>
  );
}

interface StepProps {
  answers: OnboardingAnswers;
  reducedMotion: boolean;
  onBack: () => void;
  onNext: () => void;
}

export function BusinessStep({ reducedMotion, onChoose }: { reducedMotion: boolean; onChoose: (type: OnboardingBusinessType) => void }) {
  return (
    <StepFrame title="Bienvenue sur Calmeria" text="Quel type d'établissement gérez-vous ?">
      <div className="onboarding-grid onboarding-grid--business">
        {BUSINESS_CHOICES.map((choice, index) => {
          const Icon = BUSINESS_ICONS[choice.id];
          return (
            <motion.button
              key={choice.id}
              type="button"
              className="onboarding-card"
              initial={reducedMotion ? { opacity: 0 } : { opacity: 0, y: 20 }}
              animate={{ opacity: 1, y: 0 }}
              transition={{ delay: index * 0.05 }}
              onClick={() => onChoose(choice.id)}
            >
              <Icon size={32} color={choice.color} aria-hidden="true" />
              <span className="onboarding-card__label">{choice.label}</span>
            </motion.button>
          );
        })}
      </div>
    </StepFrame>
  );
}

export function MoodStep({
  answers,
  onBack,
  onNext,
  onToggle,
}: Omit<StepProps, 'reducedMotion'> & { onToggle: (mood: OnboardingMood) => void }) {
  const count = answers.moods.length;
  return (
    <StepFrame
      title="Quelle ambiance vous ressemble ?"
      text="Sélectionnez 1 à 3 ambiances qui vous parlent. Vous pourrez ajuster à tout moment."
    >
      <p className="onboarding-counter" aria-live="polite">{`${count}/${MAX_MOODS} sélectionnées`}</p>
      <div className="onboarding-grid">
        {MOOD_CHOICES.map((mood) => {
          const selected = answers.moods.includes(mood.id);
          return (
            <button
              key={mood.id}
              type="button"
              className={selected ? 'onboarding-card onboarding-card--selected' : 'onboarding-card'}
              aria-pressed={selected}
              onClick={() => onToggle(mood.id)}
            >
              <span className="onboarding-card__emoji" aria-hidden="true">
                {mood.emoji}
              </span>
              <span className="onboarding-card__label">{mood.label}</span>
            </button>
          );
        })}
      </div>
      <StepNav onBack={onBack}>
        <ContinueButton disabled={count === 0} onClick={onNext} />
      </StepNav>
    </StepFrame>
  );
}

export function EnergyStep({
  answers,
  onBack,
  onNext,
  onChange,
}: Omit<StepProps, 'reducedMotion'> & { onChange: (level: EnergyLevel) => void }) {
  // The recommendation shows until the slider moves during this visit of the step.
  const [moved, setMoved] = useState(false);
  const position = Math.max(
    0,
    ENERGY_CHOICES.findIndex((choice) => choice.id === answers.energyLevel),
  );
  return (
    <StepFrame title="Quelle énergie au quotidien ?" text="Une bande sonore plutôt posée, équilibrée, ou qui donne du peps ?">
      <div className="onboarding-energy">
        <input
          type="range"
          className="onboarding-energy__slider"
          min={0}
          max={2}
          step={1}
          value={position}
          aria-label="Niveau d'énergie"
          aria-valuetext={ENERGY_CHOICES[position].label}
          onChange={(event) => {
            setMoved(true);
            onChange(ENERGY_CHOICES[Number(event.target.value)].id);
          }}
        />
        <div className="onboarding-energy__anchors">
          {ENERGY_CHOICES.map((choice, index) => (
            <span key={choice.id} className={index === position ? 'onboarding-anchor onboarding-anchor--active' : 'onboarding-anchor'}>
              {!moved && choice.id === 'equilibre' ? <span className="onboarding-badge">✨ Recommandation Calmeria</span> : null}
              <strong>{choice.label}</strong>
              <span className="onboarding-anchor__tempo">{choice.tempo}</span>
            </span>
          ))}
        </div>
      </div>
      <StepNav onBack={onBack}>
        <ContinueButton onClick={onNext} />
      </StepNav>
    </StepFrame>
  );
}

export function LyricsStep({
  answers,
  onBack,
  onNext,
  onChoose,
}: Omit<StepProps, 'reducedMotion'> & { onChoose: (choice: LyricsPreference) => void }) {
  return (
    <StepFrame
      title="Avec ou sans paroles ?"
      text='Choisissez ce qui colle à votre lieu. La majorité des établissements optent pour "Les deux".'
    >
      <div className="onboarding-grid onboarding-grid--wide">
        {LYRICS_CHOICES.map((choice) => (
          <ChoiceCard
            key={choice.id}
            emoji={choice.emoji}
            label={choice.label}
            hint={choice.hint}
            selected={answers.lyricsPreference === choice.id}
            onClick={() => onChoose(choice.id)}
          />
        ))}
      </div>
      <StepNav onBack={onBack}>
        <ContinueButton disabled={answers.lyricsPreference === null} onClick={onNext} />
      </StepNav>
    </StepFrame>
  );
}

export function DaypartStep({
  answers,
  onBack,
  onNext,
  onChoose,
}: Omit<StepProps, 'reducedMotion'> & { onChoose: (mode: DaypartMode) => void }) {
  // The recommendation shows until a card is chosen during this visit of the step.
  const [chosen, setChosen] = useState(false);
  return (
    <StepFrame
      title="Une ambiance qui évolue ?"
      text="Voulez-vous que l'ambiance s'adapte automatiquement (matin doux, soir dynamique) ou rester stable ?"
    >
      <div className="onboarding-grid onboarding-grid--wide">
        {DAYPART_CHOICES.map((choice) => (
          <ChoiceCard
            key={choice.id}
            emoji={choice.emoji}
            label={choice.label}
            hint={choice.hint}
            badge={!chosen && choice.id === 'evolutive' ? '✨ Recommandé : Ça évolue' : undefined}
            selected={answers.daypartMode === choice.id}
            onClick={() => {
              setChosen(true);
              onChoose(choice.id);
            }}
          />
        ))}
      </div>
      <StepNav onBack={onBack}>
        <ContinueButton onClick={onNext} />
      </StepNav>
    </StepFrame>
  );
}

export function AvoidStep({
  answers,
  onBack,
  onToggle,
  onAcceptAll,
  onFinish,
}: Omit<StepProps, 'reducedMotion' | 'onNext'> & {
  onToggle: (filter: NegativeFilter) => void;
  onAcceptAll: () => void;
  onFinish: () => void;
}) {
  return (
    <StepFrame
      title="Quelque chose à éviter absolument ?"
      text="Cochez les styles à ne JAMAIS passer chez vous. Optionnel — la plupart des utilisateurs sautent cette étape."
    >
      <div className="onboarding-chips">
        {NEGATIVE_FILTER_CHOICES.map((filter) => {
          const selected = answers.negativeFilters.includes(filter.id);
          return (
            <button
              key={filter.id}
              type="button"
              className={selected ? 'onboarding-chip onboarding-chip--selected' : 'onboarding-chip'}
              aria-pressed={selected}
              onClick={() => onToggle(filter.id)}
            >
              {filter.label}
            </button>
          );
        })}
      </div>
      <StepNav onBack={onBack}>
        <button type="button" className="button" onClick={onAcceptAll}>
          Tout me va →
        </button>
        <ContinueButton onClick={onFinish} label="Terminer →" />
      </StepNav>
    </StepFrame>
  );
}

function ChoiceCard({
  emoji,
  label,
  hint,
  badge,
  selected,
  onClick,
}: {
  emoji: string;
  label: string;
  hint: string;
  badge?: string;
  selected: boolean;
  onClick: () => void;
}) {
  return (
    <button
      type="button"
      className={selected ? 'onboarding-card onboarding-card--choice onboarding-card--selected' : 'onboarding-card onboarding-card--choice'}
      aria-pressed={selected}
      onClick={onClick}
    >
      {badge ? <span className="onboarding-badge">{badge}</span> : null}
      <span className="onboarding-card__emoji" aria-hidden="true">
        {emoji}
      </span>
      <span className="onboarding-card__label">{label}</span>
      <span className="onboarding-card__hint">{hint}</span>
    </button>
  );
}
