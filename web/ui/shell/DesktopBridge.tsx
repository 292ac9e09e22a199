/**
 * The host bridge as the application mounts it: what the bridge hands over to be shown goes to the
 * application's notice area.
 */
import { HostBridge, type FirstEnableAnnouncement } from '../../bridge';
import { NOTICES } from '../../core/notices/notices';

export function showFirstEnableNotice({ text, actionLabel, durationMs }: FirstEnableAnnouncement): void {
  NOTICES.info(text, { duration: durationMs, action: { label: actionLabel, onClick: () => {} } });
}

export function DesktopBridge() {
  return <HostBridge announceFirstEnable={showFirstEnableNotice} />;
}
