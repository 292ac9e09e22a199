// The fixed choices the settings page offers, in the order they are shown.
import type { ThemeSetting } from '../../core/settings/settings';
import type { BusinessType } from '../../core/tracks';

export const THEME_OPTIONS: readonly { value: ThemeSetting; label: string }[] = [
  { value: 'auto', label: 'Automatique (selon heure)' },
  { value: 'light', label: 'Clair' },
  { value: 'dark', label: 'Sombre' },
];

export const ACCENT_SWATCHES = ['#e8a87c', '#ec4899', '#f59e0b', '#10b981', '#06b6d4', '#ef4444', '#d4956a'] as const;

export const BUSINESS_TYPE_OPTIONS: readonly { value: BusinessType; label: string }[] = [
  { value: 'restaurant', label: 'Restaurant' },
  { value: 'bar', label: 'Bar' },
  { value: 'salon', label: 'Coiffeur' },
  { value: 'boutique', label: 'Boutique' },
  { value: 'spa', label: 'Spa' },
  { value: 'gym', label: 'Salle de sport' },
  { value: 'hotel', label: 'Hôtel' },
  { value: 'office', label: 'Bureau' },
];

export const AI_ACT_URL = 'https://eur-lex.europa.eu/eli/reg/2024/1689/oj';
