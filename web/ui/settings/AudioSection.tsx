// "Audio": crossfade duration (the engine follows at its next transition), normalisation, default
// volume, and the output device where the platform offers a choice.
import { useSettingsContext } from '../../core/settings/SettingsProvider';
import { CROSSFADE_MAX_SECONDS } from '../../core/settings/settings';
import { OutputDeviceRow } from './OutputDeviceRow';
import { SettingsSection } from './SettingsSection';

export function AudioSection() {
  const { settings, updateSettings } = useSettingsContext();
  const volumePercent = Math.round(settings.defaultVolume * 100);
  return (
    <SettingsSection title="Audio">
      <div className="settings-field">
        <label htmlFor="settings-crossfade" className="settings-label">
          Crossfade : {settings.crossfadeDuration}s
        </label>
        <input
          id="settings-crossfade"
          type="range"
          className="settings-range"
          min={0}
          max={CROSSFADE_MAX_SECONDS}
          step={1}
          value={settings.crossfadeDuration}
          onChange={(event) => updateSettings({ crossfadeDuration: Number(event.target.value) })}
        />
      </div>
      <div className="settings-row">
        <label htmlFor="settings-normalization" className="settings-label">
          Normalisation du volume (LUFS)
        </label>
        <input
          id="settings-normalization"
          type="checkbox"
          className="settings-switch"
          checked={settings.volumeNormalization}
          onChange={(event) => updateSettings({ volumeNormalization: event.target.checked })}
        />
      </div>
      <div className="settings-field">
        <label htmlFor="settings-default-volume" className="settings-label">
          Volume par défaut : {volumePercent}%
        </label>
        <input
          id="settings-default-volume"
          type="range"
          className="settings-range"
          min={0}
          max={1}
          step={0.05}
          value={settings.defaultVolume}
          aria-valuetext={`${volumePercent}%`}
          onChange={(event) => updateSettings({ defaultVolume: Number(event.target.value) })}
        />
      </div>
      <OutputDeviceRow />
    </SettingsSection>
  );
}
