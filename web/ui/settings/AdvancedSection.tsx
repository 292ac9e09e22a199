// "Avancé": the equaliser, resetting every setting, and showing the iOS install tutorial again.
import { NOTICES, notify } from '../../core/notices/notices';
import { useSettingsContext } from '../../core/settings/SettingsProvider';
import { STORAGE_KEYS } from '../../core/storage/keys';
import { getStorage } from '../../core/storage/storage';
import { EqualizerPanel } from './EqualizerPanel';
import { SettingsSection } from './SettingsSection';

const IOS_TUTORIAL_TEXT = "Le tutoriel iOS s'affichera au prochain démarrage si vous êtes sur Safari iOS.";

function showIosTutorialAgain(): void {
  try {
    getStorage().removeItem(STORAGE_KEYS.iosInstallPromptDismissed);
  } catch {
    // Storage unavailable: nothing to show again, nothing to say.
    return;
  }
  notify('info', IOS_TUTORIAL_TEXT);
}

export function AdvancedSection() {
  const { resetSettings } = useSettingsContext();
  return (
    <SettingsSection title="Avancé">
      <EqualizerPanel />
      <div className="settings-actions">
        <button
          type="button"
          className="button"
          onClick={() => {
            resetSettings();
            NOTICES.settingsReset();
          }}
        >
          Réinitialiser tous les paramètres
        </button>
        <button type="button" className="button" onClick={showIosTutorialAgain}>
          Réafficher le tutoriel iOS
        </button>
      </div>
    </SettingsSection>
  );
}
