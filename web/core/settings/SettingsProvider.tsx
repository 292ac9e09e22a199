/**
 * Holds the settings record for the whole application and applies its visible effects: the theme
 * attribute `data-theme` of the document root and the accent style variables. Also owns the onboarding
 * visibility, the onboarding answers and the AI-disclosure acknowledgement.
 */
import { createContext, useCallback, useContext, useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { STORAGE_KEYS, readKey, type OnboardedRecord } from '../storage/keys';
import { removeKey, writeText } from '../storage/storage';
import { recordUsageEvent } from '../usage/recorder';
import { isOnboardingNeeded, readOnboardingRecord } from '../onboarding/flags';
import { sendAIDisclosureAcknowledgement } from './aiDisclosure';
import { DEFAULT_SETTINGS, accentPalette, mergeSettings, readSettings, resolveTheme, writeSettings, type Settings } from './settings';

/** The onboarding's answers: the stored record at start, every answer once the onboarding completes. */
export interface UserPrefs extends OnboardedRecord {
  ambiance?: string | null;
  energyLevel?: string;
  lyricsPreference?: string | null;
  daypartMode?: string;
  negativeFilters?: string[];
}

export interface SettingsContextValue {
  settings: Settings;
  updateSettings: (partial: Partial<Settings>) => void;
  resetSettings: () => void;
  showOnboarding: boolean;
  setShowOnboarding: (show: boolean) => void;
  userPrefs: UserPrefs | null;
  setUserPrefs: (prefs: UserPrefs | null) => void;
  hasAcknowledgedAIDisclosure: boolean;
  acknowledgeAIDisclosure: () => void;
  relaunchAIDisclosure: () => void;
}

const SettingsContext = createContext<SettingsContextValue | null>(null);

const LIGHT_SCHEME_QUERY = '(prefers-color-scheme: light)';
const TAG = '[settings]';

function lightSchemeQuery(): MediaQueryList | null {
  return typeof window !== 'undefined' && typeof window.matchMedia === 'function' ? window.matchMedia(LIGHT_SCHEME_QUERY) : null;
}

function useDocumentTheme(theme: Settings['theme']): void {
  useEffect(() => {
    const root = document.documentElement;
    const query = lightSchemeQuery();
    const apply = () => root.setAttribute('data-theme', resolveTheme(theme, query?.matches ?? false));
    apply();
    if (theme !== 'auto' || !query) return;
    query.addEventListener('change', apply);
    return () => query.removeEventListener('change', apply);
  }, [theme]);
}

function useAccentVariables(accentColor: string): void {
  useEffect(() => {
    const { accent, hover, light } = accentPalette(accentColor);
    const style = document.documentElement.style;
    style.setProperty('--accent', accent);
    style.setProperty('--accent-hover', hover);
    style.setProperty('--accent-light', light);
  }, [accentColor]);
}

export function SettingsProvider({ children }: { children: ReactNode }) {
  const [settings, setSettings] = useState<Settings>(readSettings);
  const [showOnboarding, setShowOnboarding] = useState<boolean>(isOnboardingNeeded);
  const [userPrefs, setUserPrefs] = useState<UserPrefs | null>(readOnboardingRecord);
  const [hasAcknowledgedAIDisclosure, setHasAcknowledged] = useState<boolean>(() => readKey('aiDisclosureAcknowledged'));

  useDocumentTheme(settings.theme);
  useAccentVariables(settings.accentColor);

  // The latest record, so that an update made right after another one merges over it.
  const settingsRef = useRef(settings);
  const commit = useCallback((next: Settings) => {
    settingsRef.current = next;
    writeSettings(next);
    setSettings(next);
  }, []);

  const updateSettings = useCallback(
    (partial: Partial<Settings>) => {
      const current = settingsRef.current;
      if (partial.business && partial.business.type !== current.business.type) {
        recordUsageEvent('business_changed', { from: current.business.type ?? null, to: partial.business.type ?? null });
      }
      commit(mergeSettings(current, partial));
    },
    [commit],
  );

  const resetSettings = useCallback(() => commit(mergeSettings(DEFAULT_SETTINGS, {})), [commit]);

  const acknowledgeAIDisclosure = useCallback(() => {
    writeText(STORAGE_KEYS.aiDisclosureAcknowledged, 'true', TAG);
    setHasAcknowledged(true);
    void sendAIDisclosureAcknowledgement();
  }, []);

  const relaunchAIDisclosure = useCallback(() => {
    removeKey(STORAGE_KEYS.aiDisclosureAcknowledged, TAG);
    setHasAcknowledged(false);
  }, []);

  const value = useMemo<SettingsContextValue>(
    () => ({
      settings,
      updateSettings,
      resetSettings,
      showOnboarding,
      setShowOnboarding,
      userPrefs,
      setUserPrefs,
      hasAcknowledgedAIDisclosure,
      acknowledgeAIDisclosure,
      relaunchAIDisclosure,
    }),
    [
      settings,
      updateSettings,
      resetSettings,
      showOnboarding,
      userPrefs,
      hasAcknowledgedAIDisclosure,
      acknowledgeAIDisclosure,
      relaunchAIDisclosure,
    ],
  );

  return <SettingsContext.Provider value={value}>{children}</SettingsContext.Provider>;
}

export function useSettingsContext(): SettingsContextValue {
  const value = useContext(SettingsContext);
  if (!value) throw new Error('useSettingsContext must be inside SettingsProvider');
  return value;
}
