// Whether a call to the hosted service (or to an outside service) may be made at all. The default build
// configures none: every caller then takes its local behaviour at once, without sending a request that
// cannot succeed (inside the desktop host a relative `/api/...` would even come back as the page itself).

import { CONFIG, type BuildConfig } from '../core/config';

/** The origins the player application may call, by their role. */
export type ServiceOriginName = 'api' | 'productionApi' | 'supportWidget' | 'application' | 'companyDirectory';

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

type OriginSettings = Pick<
  BuildConfig,
  'serviceConfigured' | 'apiOrigin' | 'productionApiOrigin' | 'supportWidgetOrigin' | 'applicationOrigin' | 'companyDirectoryOrigin'
>;

/**
 * The origin to call for `name`, or null when this build has none. The application origin may be empty
 * (paths relative to the page), so calls to it also need the hosted service to be configured.
 */
export function serviceOrigin(name: ServiceOriginName, config: OriginSettings = CONFIG): string | null {
  switch (name) {
    case 'api':
      return config.apiOrigin || null;
    case 'productionApi':
      return config.productionApiOrigin || null;
    case 'supportWidget':
      return config.supportWidgetOrigin || null;
    case 'application':
      return config.serviceConfigured ? config.applicationOrigin : null;
    case 'companyDirectory':
      return config.companyDirectoryOrigin || null;
  }
}

/**
 * The origin a call uses: the one its caller gave, else this build's. A given empty origin means "no such
 * service" too, except for the application origin, where it means paths relative to the page.
 */
export function resolveOrigin(given: string | null | undefined, name: ServiceOriginName): string | null {
  if (given === undefined) return serviceOrigin(name);
  if (given === null) return null;
  return given === '' && name !== 'application' ? null : given;
}
