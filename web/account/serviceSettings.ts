// Deployment settings of the hosted service, read from Vite build variables.
// Kept in one small module so that it folds into the application's typed settings module.

function setting(value: string | undefined, fallback: string): string {
  const trimmed = value?.trim();
  return trimmed ? trimmed.replace(/\/+$/, '') : fallback;
}

const env = import.meta.env;

export const serviceSettings = {
  /** RPC endpoint, authentication steps, certificate download. A development origin by default. */
  apiOrigin: setting(env.VITE_API_ORIGIN, 'http://localhost:8787'),
  /** Support page chat, desktop start-at-login event, zone live connections (its `wss` form). */
  productionApiOrigin: setting(env.VITE_PRODUCTION_API_ORIGIN, 'https://api.calmeria.app'),
  /** Second deployment of the chat endpoint, used by the floating support widget. */
  supportWidgetOrigin: setting(env.VITE_SUPPORT_WIDGET_ORIGIN, 'https://support.calmeria.app'),
  /** Origin the player is served from; empty means relative paths. */
  applicationOrigin: setting(env.VITE_APPLICATION_ORIGIN, ''),
  /** National company-directory search used by field mode. */
  companyDirectoryOrigin: setting(env.VITE_COMPANY_DIRECTORY_ORIGIN, 'https://recherche-entreprises.api.gouv.fr'),
} as const;

/** The `wss` (or `ws` for a plain HTTP origin) form of an HTTP origin, same host. */
export function webSocketOrigin(httpOrigin: string): string {
  return httpOrigin.replace(/^http(s?):\/\//, (_match, secure: string) => (secure ? 'wss://' : 'ws://'));
}

/** Local-storage key of the device fingerprint. */
export const DEVICE_FINGERPRINT_KEY = 'calmeria:device-fingerprint';
