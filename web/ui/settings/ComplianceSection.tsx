// "Conformité AI Act": what the catalogue is, and the AI-music disclosure's acknowledgement.
import { useSettingsContext } from '../../core/settings/SettingsProvider';
import { SettingsSection } from './SettingsSection';
import { AI_ACT_URL } from './settingsOptions';

export function ComplianceSection() {
  const { hasAcknowledgedAIDisclosure, relaunchAIDisclosure } = useSettingsContext();
  return (
    <SettingsSection title="Conformité AI Act">
      <p className="settings-help">
        Le catalogue Calmeria est généré intégralement par intelligence artificielle. Conformité AI Act art.50 + 0 redevance SACEM.
      </p>
      <ul className="settings-list">
        <li>
          <a href={AI_ACT_URL} target="_blank" rel="noopener noreferrer">
            Texte officiel AI Act règlement 2024/1689
          </a>
        </li>
        <li>Dernière acknowledgment : {hasAcknowledgedAIDisclosure ? 'acceptée' : 'jamais affichée'}</li>
      </ul>
      <button type="button" className="button" onClick={relaunchAIDisclosure}>
        Re-lire la disclosure
      </button>
    </SettingsSection>
  );
}
