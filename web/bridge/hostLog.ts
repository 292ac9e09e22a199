/** The host's log file, written through its logging service (records carry the target `webview`). */
import { HOST_SERVICES } from './hostCalls';
import { hostInvoke } from './ipc';

export type HostLogLevel = 'info' | 'warn' | 'error';

/** Writes one record to the host's log; rejects outside the host or when the host refuses it. */
export async function writeHostLog(level: HostLogLevel, message: string): Promise<void> {
  await hostInvoke(HOST_SERVICES.logWrite, { level, message });
}
