// "Notifications": stored for a feature still to come.
import { useSettingsContext } from '../../core/settings/SettingsProvider';
import { SettingsSection } from './SettingsSection';

export function NotificationsSection() {
  const { settings, updateSettings } = useSettingsContext();
  return (
    <SettingsSection title="Notifications">
      <div className="settings-row">
        <label htmlFor="settings-notifications" className="settings-label">
          Activer les notifications <small className="settings-soon">(à venir)</small>
        </label>
        <input
          id="settings-notifications"
          type="checkbox"
          className="settings-switch"
          checked={settings.notifications}
          onChange={(event) => updateSettings({ notifications: event.target.checked })}
        />
      </div>
    </SettingsSection>
  );
}
