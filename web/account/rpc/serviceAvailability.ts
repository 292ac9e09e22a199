// Whether a call to the hosted service (or to an outside service) may be made at all. The default build
// configures none: every caller then takes its local behaviour at once, without sending a request that
// cannot succeed (inside the desktop host a relative `/api/...` would even come back as the page itself).

import { CONFIG, type BuildConfig } from '../../core/config';

export { isServiceNotConfigured, SERVICE_NOT_CONFIGURED, ServiceNotConfiguredError } from '../../core/errors/serviceNotConfigured';

/** The origins the player application may call, by their role. */
export type ServiceOriginName = 'api' | 'productionApi' | 'supportWidget' | 'application' | 'companyDirectory';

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
