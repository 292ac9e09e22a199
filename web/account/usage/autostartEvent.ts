// The desktop event sent when the start-at-login setting was switched in the host.

import { resolveOrigin } from '../rpc/serviceAvailability';

/** Fire and forget: the answer and any failure are ignored. Nothing is sent when no service is configured. */
export async function postAutostartEvent(enabled: boolean, options: { origin?: string; fetch?: typeof fetch } = {}): Promise<void> {
  const origin = resolveOrigin(options.origin, 'productionApi');
  if (origin === null) return;
  const doFetch = options.fetch ?? fetch;
  try {
    await doFetch(`${origin}/api/tracking/events`, {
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
