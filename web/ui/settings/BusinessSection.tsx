// "Profil business": the shop's name, type and address. The type is also the business profile's.
import { useBusinessProfile } from '../../core/business/businessProfile';
import { useSettingsContext } from '../../core/settings/SettingsProvider';
import type { BusinessType } from '../../core/tracks';
import { SettingsSection } from './SettingsSection';
import { BUSINESS_TYPE_OPTIONS } from './settingsOptions';

export function BusinessSection() {
  const { settings, updateSettings } = useSettingsContext();
  const setBusinessType = useBusinessProfile((state) => state.setBusinessType);
  const business = settings.business;

  const changeType = (type: BusinessType) => {
    updateSettings({ business: { ...business, type } });
    setBusinessType(type);
  };

  return (
    <SettingsSection title="Profil business">
      <div className="settings-field">
        <label htmlFor="settings-business-name" className="settings-label">
          Nom du commerce
        </label>
        <input
          id="settings-business-name"
          type="text"
          className="settings-input"
          value={business.name ?? ''}
          onChange={(event) => updateSettings({ business: { ...business, name: event.target.value } })}
        />
      </div>
      <div className="settings-field">
        <label htmlFor="settings-business-type" className="settings-label">
          Type
        </label>
        <select
          id="settings-business-type"
          className="settings-select"
          value={business.type ?? ''}
          onChange={(event) => changeType(event.target.value as BusinessType)}
        >
          {!BUSINESS_TYPE_OPTIONS.some((option) => option.value === business.type) && <option value="" disabled hidden />}
          {BUSINESS_TYPE_OPTIONS.map((option) => (
            <option key={option.value} value={option.value}>
              {option.label}
            </option>
          ))}
        </select>
      </div>
      <div className="settings-field">
        <label htmlFor="settings-business-address" className="settings-label">
          Adresse
        </label>
        <input
          id="settings-business-address"
          type="text"
          className="settings-input"
          autoComplete="street-address"
          value={business.address ?? ''}
          onChange={(event) => updateSettings({ business: { ...business, address: event.target.value } })}
        />
      </div>
    </SettingsSection>
  );
}
