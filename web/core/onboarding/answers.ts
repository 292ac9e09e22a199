/**
 * The onboarding questionnaire's vocabulary and answers: the choices of each step with their French labels,
 * the answers' initial values, and the pure rules of the steps (at most three moods, the SIRET check, the
 * defaults a skip fills in, the preferences sent to the service).
 */

export type OnboardingBusinessType = 'restaurant' | 'bar' | 'salon' | 'boutique' | 'spa' | 'gym' | 'hotel' | 'office';
export type OnboardingMood = 'chill' | 'cosy' | 'energique' | 'sophistique' | 'festif' | 'trendy';
export type EnergyLevel = 'detente' | 'equilibre' | 'dynamique';
export type LyricsPreference = 'with' | 'instrumental' | 'both';
export type DaypartMode = 'static' | 'evolutive';
export type NegativeFilter = 'rap' | 'metal' | 'reggaeton' | 'variete_fr' | 'electro_hard' | 'country' | 'classique';
export type ValueSource = 'user_explicit' | 'recommended_default';

export interface BusinessChoice {
  id: OnboardingBusinessType;
  label: string;
  color: string;
}

export const BUSINESS_CHOICES: readonly BusinessChoice[] = Object.freeze([
  { id: 'restaurant', label: 'Restaurant', color: '#f59e0b' },
  { id: 'bar', label: 'Bar', color: '#d4956a' },
  { id: 'salon', label: 'Coiffeur', color: '#ec4899' },
  { id: 'boutique', label: 'Boutique', color: '#06b6d4' },
  { id: 'spa', label: 'Spa', color: '#10b981' },
  { id: 'gym', label: 'Salle de sport', color: '#ef4444' },
  { id: 'hotel', label: 'Hôtel', color: '#6366f1' },
  { id: 'office', label: 'Bureau', color: '#64748b' },
]);

export const MOOD_CHOICES: readonly { id: OnboardingMood; emoji: string; label: string }[] = Object.freeze([
  { id: 'chill', emoji: '😌', label: 'Chill' },
  { id: 'cosy', emoji: '🕯️', label: 'Cosy' },
  { id: 'energique', emoji: '⚡', label: 'Energique' },
  { id: 'sophistique', emoji: '🥂', label: 'Sophistique' },
  { id: 'festif', emoji: '🎉', label: 'Festif' },
  { id: 'trendy', emoji: '✨', label: 'Trendy' },
]);

export const MAX_MOODS = 3;

/** Slider positions 0, 1, 2. */
export const ENERGY_CHOICES: readonly { id: EnergyLevel; label: string; tempo: string }[] = Object.freeze([
  { id: 'detente', label: 'Détente', tempo: '~75-90 BPM' },
  { id: 'equilibre', label: 'Équilibré', tempo: '~95-110 BPM' },
  { id: 'dynamique', label: 'Dynamique', tempo: '~115-135 BPM' },
]);

export const LYRICS_CHOICES: readonly { id: LyricsPreference; emoji: string; label: string; hint: string }[] = Object.freeze([
  { id: 'with', emoji: '🎤', label: 'Avec paroles', hint: 'Pop, R&B, variété...' },
  { id: 'instrumental', emoji: '🎻', label: 'Instrumental uniquement', hint: 'Acoustique, jazz, ambient...' },
  { id: 'both', emoji: '🎶', label: 'Les deux me vont', hint: 'Le mix le plus polyvalent' },
]);

export const DAYPART_CHOICES: readonly { id: DaypartMode; emoji: string; label: string; hint: string }[] = Object.freeze([
  { id: 'static', emoji: '🪞', label: 'Une ambiance stable', hint: 'Mêmes vibes toute la journée' },
  { id: 'evolutive', emoji: '🌅', label: 'Ça évolue avec la journée', hint: 'Adapté au moment de la journée' },
]);

export const NEGATIVE_FILTER_CHOICES: readonly { id: NegativeFilter; label: string }[] = Object.freeze([
  { id: 'rap', label: 'Rap' },
  { id: 'metal', label: 'Metal' },
  { id: 'reggaeton', label: 'Reggaeton' },
  { id: 'variete_fr', label: 'Variété FR' },
  { id: 'electro_hard', label: 'Electro hard' },
  { id: 'country', label: 'Country' },
  { id: 'classique', label: 'Classique' },
]);

export interface OnboardingAnswers {
  businessType: OnboardingBusinessType | null;
  moods: OnboardingMood[];
  energyLevel: EnergyLevel;
  lyricsPreference: LyricsPreference | null;
  daypartMode: DaypartMode;
  negativeFilters: NegativeFilter[];
  sourceMetadata: Record<string, ValueSource>;
}

export function initialAnswers(): OnboardingAnswers {
  return {
    businessType: null,
    moods: [],
    energyLevel: 'equilibre',
    lyricsPreference: null,
    daypartMode: 'evolutive',
    negativeFilters: [],
    sourceMetadata: { energyLevel: 'recommended_default', daypartMode: 'recommended_default' },
  };
}

type AnswerField = Exclude<keyof OnboardingAnswers, 'sourceMetadata'>;

/** An answer the user gave: the value, and its source marked `user_explicit`. */
export function answer<F extends AnswerField>(answers: OnboardingAnswers, field: F, value: OnboardingAnswers[F]): OnboardingAnswers {
  return { ...answers, [field]: value, sourceMetadata: { ...answers.sourceMetadata, [field]: 'user_explicit' } };
}

/** Flips one mood; a fourth selection is ignored. */
export function toggleMood(moods: readonly OnboardingMood[], mood: OnboardingMood): OnboardingMood[] {
  if (moods.includes(mood)) return moods.filter((m) => m !== mood);
  return moods.length >= MAX_MOODS ? [...moods] : [...moods, mood];
}

export function toggleFilter(filters: readonly NegativeFilter[], filter: NegativeFilter): NegativeFilter[] {
  return filters.includes(filter) ? filters.filter((f) => f !== filter) : [...filters, filter];
}

/** What a skip fills in: `restaurant` and `both` where the user gave nothing, marked as recommended. */
export function withSkipDefaults(answers: OnboardingAnswers): OnboardingAnswers {
  const next = { ...answers, sourceMetadata: { ...answers.sourceMetadata } };
  if (!next.businessType) {
    next.businessType = 'restaurant';
    next.sourceMetadata.businessType = 'recommended_default';
  }
  if (!next.lyricsPreference) {
    next.lyricsPreference = 'both';
    next.sourceMetadata.lyricsPreference = 'recommended_default';
  }
  return next;
}

export function businessLabel(type: string | null): string {
  return BUSINESS_CHOICES.find((choice) => choice.id === type)?.label ?? '';
}

/** The preferences sent with `userPreferences.set`. */
export interface OnboardingPreferences {
  businessType: string | null;
  ambiance: string | null;
  moods: string[];
  energyLevel: string;
  lyricsPreference: string | null;
  daypartMode: string;
  negativeFilters: string[];
  sourceMetadata: Record<string, string>;
  markCompleted: true;
}

export function buildPreferences(answers: OnboardingAnswers): OnboardingPreferences {
  return {
    businessType: answers.businessType,
    ambiance: answers.moods[0] ?? null,
    moods: [...answers.moods],
    energyLevel: answers.energyLevel,
    lyricsPreference: answers.lyricsPreference,
    daypartMode: answers.daypartMode,
    negativeFilters: [...answers.negativeFilters],
    sourceMetadata: { ...answers.sourceMetadata },
    markCompleted: true,
  };
}

// ---- establishment identity (step 6) ---------------------------------------------------------

export interface EstablishmentIdentity {
  legalName: string;
  siret: string;
  representativeName: string;
  address: string;
  sonorizedZones: string;
}

export function emptyIdentity(): EstablishmentIdentity {
  return { legalName: '', siret: '', representativeName: '', address: '', sonorizedZones: '' };
}

export const SIRET_MAX_LENGTH = 17;

export function siretDigits(siret: string): string {
  return siret.replace(/\s+/g, '');
}

/** The SIRET error shows while the value without spaces is neither empty nor exactly 14 digits. */
export function siretError(siret: string): string | null {
  const digits = siretDigits(siret);
  return digits === '' || /^\d{14}$/.test(digits) ? null : 'Le SIRET doit contenir exactement 14 chiffres';
}

export function isIdentityComplete(identity: EstablishmentIdentity): boolean {
  const filled = [identity.legalName, identity.representativeName, identity.address].every((field) => field.trim() !== '');
  return filled && /^\d{14}$/.test(siretDigits(identity.siret));
}

/** The values sent: trimmed, the SIRET without spaces. */
export function submittedIdentity(identity: EstablishmentIdentity): EstablishmentIdentity {
  return {
    legalName: identity.legalName.trim(),
    siret: siretDigits(identity.siret),
    representativeName: identity.representativeName.trim(),
    address: identity.address.trim(),
    sonorizedZones: identity.sonorizedZones.trim(),
  };
}

/** The profile the service knows, as far as step 6 uses it for its first values. */
export interface KnownProfile {
  legalName?: string | null;
  businessName?: string | null;
  siret?: string | null;
  representativeName?: string | null;
  gerantName?: string | null;
  establishmentAddress?: string | null;
}

/**
 * Step 6's first values: the service's legal name, else its business name, else the local profile's name;
 * its SIRET, representative (else manager) and address; the zones always empty.
 */
export function prefilledIdentity(profile: KnownProfile | null | undefined, localName?: string): EstablishmentIdentity {
  return {
    legalName: profile?.legalName || profile?.businessName || localName || '',
    siret: profile?.siret ?? '',
    representativeName: profile?.representativeName || profile?.gerantName || '',
    address: profile?.establishmentAddress ?? '',
    sonorizedZones: '',
  };
}
