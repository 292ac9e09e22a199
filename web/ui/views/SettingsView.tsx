// "Paramètres": everything a shop can change, each control written through at once (no save button).
import { IS_DESKTOP } from '../../bridge';
import { AdvancedSection } from '../settings/AdvancedSection';
import { AppearanceSection } from '../settings/AppearanceSection';
import { AudioSection } from '../settings/AudioSection';
import { BusinessSection } from '../settings/BusinessSection';
import { CertificateSection } from '../settings/CertificateSection';
import { ComplianceSection } from '../settings/ComplianceSection';
import { CompositionSection } from '../settings/CompositionSection';
import { DesktopSection } from '../settings/DesktopSection';
import { NotificationsSection } from '../settings/NotificationsSection';
import '../settings/settings.css';

export interface SettingsViewProps {
  /** Whether the page runs inside the desktop host (tests set it). */
  desktop?: boolean;
}

export default function SettingsView({ desktop = IS_DESKTOP }: SettingsViewProps) {
  return (
    <div className="settings-view">
      <h1 className="settings-view__title">Paramètres</h1>
      {desktop && <DesktopSection />}
      <AppearanceSection />
      <AudioSection />
      <CompositionSection />
      <BusinessSection />
      <NotificationsSection />
      <AdvancedSection />
      <CertificateSection />
      <ComplianceSection />
    </div>
  );
}
