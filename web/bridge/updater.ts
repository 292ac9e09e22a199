/** The host's updater. Loaded on first use (see `checkForUpdate`). */
import { HOST_SERVICES } from './hostCalls';
import { hostInvoke } from './ipc';

/** What the host's check answers when there is an update. */
interface UpdateAnswer {
  version: string;
  date?: string;
  notes?: string;
}

export interface AvailableUpdate {
  available: true;
  version: string;
  date?: string;
  notes?: string;
  /** Downloads the update, has the host verify its signature and install it for the next start. */
  downloadAndInstall(): Promise<void>;
}

/** Asks the host's update service; `null` when there is no update. */
export async function check(): Promise<AvailableUpdate | null> {
  const answer = await hostInvoke<UpdateAnswer | null>(HOST_SERVICES.updaterCheck);
  if (!answer) return null;
  const { version, date, notes } = answer;
  return {
    available: true,
    version,
    date,
    notes,
    async downloadAndInstall() {
      await hostInvoke(HOST_SERVICES.updaterDownloadAndInstall, { version });
    },
  };
}
