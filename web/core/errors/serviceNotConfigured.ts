// The failure a caller gets, instead of a request, when the service it would call is not configured in
// this build. The playback core recognises it to take its local behaviour without announcing a failure.

/** The text of the failure a caller gets instead of a request when its service is not configured. */
export const SERVICE_NOT_CONFIGURED = 'Aucun service en ligne n’est configuré';

/** The failure of a call that was not made because its service is not configured. */
export class ServiceNotConfiguredError extends Error {
  constructor() {
    super(SERVICE_NOT_CONFIGURED);
    this.name = 'ServiceNotConfiguredError';
  }
}

/** True for the failure above, also when another client wrapped it (as the RPC client does). */
export function isServiceNotConfigured(error: unknown): boolean {
  let current: unknown = error;
  for (let depth = 0; depth < 4 && current instanceof Error; depth++) {
    if (current instanceof ServiceNotConfiguredError) return true;
    current = current.cause;
  }
  return false;
}
