/**
 * The shop's profile (`calmeria:business`, envelope version 0): business type, name, address and the
 * answers of the onboarding. Readers pick their own fallback when no type is set.
 */
import { create } from 'zustand';
import { persist } from 'zustand/middleware';
import { envelopeStorage, STORE_VERSION } from '../storage/envelope';
import { STORAGE_KEYS } from '../storage/keys';
import { writeJson } from '../storage/storage';
import { isFiniteNumber, isPlainObject } from '../storage/values';

export interface BusinessProfile {
  businessType?: string;
  businessName?: string;
  address?: string;
  moods?: string[];
  completedAt?: number;
  ambiance?: string;
  energyLevel?: string;
  lyricsPreference?: string;
  daypartMode?: string;
  negativeFilters?: string[];
  /** Field name → where its value came from (`user_explicit`, `recommended_default`…). */
  sourceMetadata: Record<string, string>;
}

export interface BusinessProfileInput {
  type?: string;
  name?: string;
  address?: string;
  moods?: string[];
}

export interface BusinessProfileActions {
  setBusinessType: (type: string) => void;
  setBusinessProfile: (input: BusinessProfileInput) => void;
  setOnboardingData: (partial: Partial<BusinessProfile>) => void;
  reset: () => void;
}

export type BusinessProfileState = BusinessProfile & BusinessProfileActions;

const TAG = '[businessStore]';
const TEXT_FIELDS = ['businessType', 'businessName', 'address', 'ambiance', 'energyLevel', 'lyricsPreference', 'daypartMode'] as const;
const LIST_FIELDS = ['moods', 'negativeFilters'] as const;

export function defaultBusinessProfile(): BusinessProfile {
  return { sourceMetadata: {} };
}

function textList(value: unknown): string[] | undefined {
  return Array.isArray(value) ? value.filter((v): v is string => typeof v === 'string') : undefined;
}

/** The persisted fields of a stored state, each kept only when it has the right kind. */
export function decodeBusinessProfile(stored: unknown): BusinessProfile {
  const profile = defaultBusinessProfile();
  if (!isPlainObject(stored)) return profile;
  for (const field of TEXT_FIELDS) if (typeof stored[field] === 'string') profile[field] = stored[field];
  for (const field of LIST_FIELDS) {
    const list = textList(stored[field]);
    if (list) profile[field] = list;
  }
  if (isFiniteNumber(stored.completedAt)) profile.completedAt = stored.completedAt;
  if (isPlainObject(stored.sourceMetadata)) {
    for (const [key, value] of Object.entries(stored.sourceMetadata)) {
      if (typeof value === 'string') profile.sourceMetadata[key] = value;
    }
  }
  return profile;
}

function pickProfile(state: BusinessProfileState): BusinessProfile {
  const { setBusinessType: _a, setBusinessProfile: _b, setOnboardingData: _c, reset: _d, ...profile } = state;
  return profile;
}

/** Clears every profile field (the actions stay). */
function clearedProfile(): Partial<BusinessProfileState> {
  const cleared: Record<string, unknown> = { sourceMetadata: {} };
  for (const field of [...TEXT_FIELDS, ...LIST_FIELDS, 'completedAt']) cleared[field] = undefined;
  return cleared as Partial<BusinessProfileState>;
}

export const useBusinessProfile = create<BusinessProfileState>()(
  persist(
    (set) => ({
      ...defaultBusinessProfile(),
      setBusinessType: (type) => set({ businessType: type }),
      setBusinessProfile: ({ type, name, address, moods }) =>
        set(() => {
          const patch: Partial<BusinessProfile> = { completedAt: Date.now() };
          if (type !== undefined) patch.businessType = type;
          if (name !== undefined) patch.businessName = name;
          if (address !== undefined) patch.address = address;
          if (moods !== undefined) patch.moods = moods;
          return patch;
        }),
      setOnboardingData: (partial) => set((state) => ({ ...pickProfile(state), ...partial })),
      reset: () => set(clearedProfile()),
    }),
    {
      name: STORAGE_KEYS.business,
      version: STORE_VERSION,
      storage: envelopeStorage<BusinessProfile>(TAG),
      partialize: pickProfile,
      merge: (persisted, current) => ({ ...current, ...decodeBusinessProfile(persisted) }),
    },
  ),
);

/** The profile's business type, or `fallback` when none is set. */
export function businessTypeOr(fallback: string): string {
  return useBusinessProfile.getState().businessType ?? fallback;
}

/** Records that the onboarding is done (`calmeria:onboarded`), with its answers. */
export function writeOnboardedRecord(businessType: string, moods: readonly string[], completedAt: number = Date.now()): void {
  writeJson(STORAGE_KEYS.onboarded, { businessType, moods: [...moods], completedAt }, '[onboarding]');
}
