// "Apparence": theme and accent colour, applied to the whole application as soon as they are chosen.
import { useSettingsContext } from '../../core/settings/SettingsProvider';
import type { ThemeSetting } from '../../core/settings/settings';
import { SettingsSection } from './SettingsSection';
import { ACCENT_SWATCHES, THEME_OPTIONS } from './settingsOptions';

export function AppearanceSection() {
  const { settings, updateSettings } = useSettingsContext();
  const current = settings.accentColor.toLowerCase();
  return (
    <SettingsSection title="Apparence">
      <div className="settings-field">
        <label htmlFor="settings-theme" className="settings-label">
          Thème
        </label>
        <select
          id="settings-theme"
          className="settings-select"
          value={settings.theme}
          onChange={(event) => updateSettings({ theme: event.target.value as ThemeSetting })}
        >
          {THEME_OPTIONS.map((option) => (
            <option key={option.value} value={option.value}>
              {option.label}
            </option>
          ))}
        </select>
      </div>
      <div className="settings-field">
        <span className="settings-label" id="settings-accent-label">
          Couleur d'accent
        </span>
        <div className="settings-swatches" role="group" aria-labelledby="settings-accent-label">
          {ACCENT_SWATCHES.map((colour) => (
            <button
              key={colour}
              type="button"
              className={`settings-swatch${colour === current ? ' active' : ''}`}
              style={{ background: colour }}
              aria-label={`Couleur ${colour}`}
              aria-pressed={colour === current}
              onClick={() => updateSettings({ accentColor: colour })}
            />
          ))}
        </div>
      </div>
    </SettingsSection>
  );
}
