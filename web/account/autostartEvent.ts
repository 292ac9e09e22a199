// The desktop event sent when the start-at-login setting was switched in the host.

import { CONFIG } from '../core/config';

/** Fire and forget: the answer and any failure are ignored. */
export async function postAutostartEvent(
  enabled: boolean,
  options: { origin?: string; fetch?: typeof fetch } = {},
): Promise<void> {
  const doFetch = options.fetch ?? fetch;
  try {
    await doFetch(`${options.origin ?? CONFIG.productionApiOrigin}/api/tracking/events`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({
        event_type: enabled ? 'autostart_enabled' : 'autostart_disabled',
        payload: { source: 'desktop-settings' },
      }),
    });
  } catch {
    // Best effort.
  }
}
