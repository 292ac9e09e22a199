// Which authentication mode this build runs in, and the start-up check that refuses a production host
// without the hosted service's settings.
import type { BuildConfig } from '../../core/config';
import { isProductionHost, type PageOrigin } from './productionHost';

export type AuthMode = 'hosted' | 'bypass';

type AuthSettings = Pick<BuildConfig, 'authServiceUrl' | 'authPublicKey' | 'bypassAuthSwitch' | 'previewHostSuffix'>;

export function authModeOf(config: AuthSettings): AuthMode {
  return config.authServiceUrl && config.authPublicKey ? 'hosted' : 'bypass';
}

export const MISSING_CONFIG_WARNING =
  '[AuthContext] VITE_AUTH_URL et VITE_AUTH_PUBLIC_KEY manquent : authentification désactivée (mode invité).';

export function productionRefusalMessage(): string {
  return (
    '[AuthContext] Hosted authentication configuration is missing in production: set VITE_AUTH_URL and ' +
    'VITE_AUTH_PUBLIC_KEY, or build with VITE_BYPASS_AUTH=true to run as the guest on purpose.'
  );
}

/**
 * Throws on a production host when the hosted service is not configured and the explicit bypass switch
 * is off. Returns the mode otherwise.
 */
export function checkAuthStartup(config: AuthSettings, page: PageOrigin, insideNativeShell: boolean): AuthMode {
  const mode = authModeOf(config);
  if (mode === 'bypass' && !config.bypassAuthSwitch && isProductionHost(page, config.previewHostSuffix, insideNativeShell)) {
    throw new Error(productionRefusalMessage());
  }
  return mode;
}

let warned = false;

/** Writes the missing-configuration warning once per page. */
export function warnMissingConfigOnce(mode: AuthMode): void {
  if (mode !== 'bypass' || warned) return;
  warned = true;
  console.warn(MISSING_CONFIG_WARNING);
}
