/**
 * Build-time settings of the player application, read once from Vite environment variables
 * (`VITE_*`, see `.env.example`). Every setting has a default that works with no network: the default
 * build has no hosted service, asks no image host and sends no request off the computer. Add new
 * settings here, typed, rather than reading `import.meta.env` elsewhere.
 */

function text(value: unknown, fallback: string): string {
  return typeof value === 'string' && value.trim() !== '' ? value.trim() : fallback;
}

function flag(value: unknown, fallback: boolean): boolean {
  if (value === 'true' || value === '1') return true;
  if (value === 'false' || value === '0') return false;
  return fallback;
}

/** An absolute http(s) address without its trailing slashes, or the fallback when the value is not one. */
function absoluteUrl(value: unknown, fallback: string): string {
  const candidate = text(value, fallback);
  try {
    const url = new URL(candidate);
    if (url.protocol === 'https:' || url.protocol === 'http:') return candidate.replace(/\/+$/, '');
  } catch {
    // not an address: keep the default
  }
  return fallback;
}

/** A plain e-mail address (one at sign, no spaces), or the fallback when the value is not one. */
function emailAddress(value: unknown, fallback: string): string {
  const candidate = text(value, fallback);
  return /^[^\s@]+@[^\s@]+\.[^\s@]+$/.test(candidate) ? candidate : fallback;
}

/** An absolute address as above, or empty (paths relative to the page) when the value is not one. */
function originOrRelative(value: unknown): string {
  return absoluteUrl(value, '');
}

const env = import.meta.env;

export interface BuildConfig {
  /**
   * Base address of the cover images of the catalogue (the media-storage origin and a folder).
   * Track covers are `{coverBaseUrl}/tracks/{id}.jpg`, playlist covers `{coverBaseUrl}/playlists/{id}.jpg`.
   * Covers that fail to load fall back to the name gradient, so an unreachable host is harmless.
   */
  readonly coverBaseUrl: string;
  /**
   * Hosted service: the RPC endpoint, the authentication steps and the certificate download. Empty (the
   * default) means the build has no hosted service: see `serviceConfigured`.
   */
  readonly apiOrigin: string;
  /**
   * Whether this build talks to the hosted service at all (an API origin is set). Without it no service
   * call is made: every caller gets its local behaviour at once (see `account/rpc/serviceAvailability.ts`).
   */
  readonly serviceConfigured: boolean;
  /**
   * Production deployment of the hosted service: the support page's chat, the desktop start-at-login
   * event and (in its `wss` form, same host) the zone live connections. Empty: none of them is made.
   */
  readonly productionApiOrigin: string;
  /** Second deployment of the chat endpoint, used by the floating support widget. Empty: no widget chat. */
  readonly supportWidgetOrigin: string;
  /**
   * Origin of the player itself for usage batches and provenance manifests; empty means relative paths.
   * Both are service calls: without `serviceConfigured` they are not made.
   */
  readonly applicationOrigin: string;
  /** The public French company-directory search used by field mode. Empty (the default): manual entry only. */
  readonly companyDirectoryOrigin: string;
  /**
   * Hosted authentication service: its address and public client key. When either is empty the
   * application runs in authentication bypass, signed in as the guest.
   */
  readonly authServiceUrl: string;
  readonly authPublicKey: string;
  /** Explicit switch that allows the bypass on a production host (`VITE_BYPASS_AUTH=true`). */
  readonly bypassAuthSwitch: boolean;
  /** The guest user's e-mail address (a reserved local domain) and its placeholder bearer token. */
  readonly guestEmail: string;
  readonly guestToken: string;
  /** Site key of the bot-challenge widget on the e-mail forms. */
  readonly challengeSiteKey: string;
  /** Domain suffix of the static preview hosting; such hosts never count as production. */
  readonly previewHostSuffix: string;
  /** The legal notice page of the product's web site. */
  readonly legalNoticeUrl: string;
  /**
   * Whether catalogue covers are drawn from `coverBaseUrl`. Off by default (`VITE_REMOTE_COVERS=true` turns
   * it on): every remote cover is then drawn as its name gradient without touching the network.
   */
  readonly remoteCovers: boolean;
  /** Public site where anyone can check a broadcast certificate (`/verify/{number}`). */
  readonly certificateVerifyOrigin: string;
  /** The support team's e-mail address, given in the help articles and in the chat's failure answers. */
  readonly supportEmail: string;
  /** E-mail addresses (lower case) of the staff who may use field mode besides the administrators. Empty by default. */
  readonly fieldAdminEmails: readonly string[];
  /** Map search page opened for directions to an address (`?q={address}`); none by default. */
  readonly mapSearchUrl: string;
  /** Mail domain of the sales organisation, for the placeholder contact address of a prospect added without one. */
  readonly salesMailDomain: string;
}

/** A comma-separated list of e-mail addresses, trimmed and in lower case. */
function emailList(value: unknown): readonly string[] {
  if (typeof value !== 'string') return [];
  return Object.freeze(
    value
      .split(',')
      .map((entry) => entry.trim().toLowerCase())
      .filter((entry) => entry.includes('@')),
  );
}

const apiOrigin = originOrRelative(env.VITE_API_ORIGIN);

export const CONFIG: BuildConfig = Object.freeze({
  coverBaseUrl: absoluteUrl(env.VITE_COVER_BASE_URL, 'https://media.calmeria.fr/covers'),
  apiOrigin,
  serviceConfigured: apiOrigin !== '',
  productionApiOrigin: originOrRelative(env.VITE_PRODUCTION_API_ORIGIN),
  supportWidgetOrigin: originOrRelative(env.VITE_SUPPORT_WIDGET_ORIGIN),
  applicationOrigin: originOrRelative(env.VITE_APPLICATION_ORIGIN),
  companyDirectoryOrigin: originOrRelative(env.VITE_COMPANY_DIRECTORY_ORIGIN),
  authServiceUrl: absoluteUrl(env.VITE_AUTH_URL, ''),
  authPublicKey: text(env.VITE_AUTH_PUBLIC_KEY, ''),
  bypassAuthSwitch: flag(env.VITE_BYPASS_AUTH, false),
  guestEmail: text(env.VITE_GUEST_EMAIL, 'invite@calmeria.local'),
  guestToken: text(env.VITE_GUEST_TOKEN, 'calmeria-guest-token'),
  challengeSiteKey: text(env.VITE_CHALLENGE_SITE_KEY, '1x00000000000000000000AA'),
  previewHostSuffix: text(env.VITE_PREVIEW_HOST_SUFFIX, '.pages.dev'),
  legalNoticeUrl: absoluteUrl(env.VITE_LEGAL_NOTICE_URL, 'https://calmeria.fr/mentions-legales'),
  remoteCovers: flag(env.VITE_REMOTE_COVERS, false),
  certificateVerifyOrigin: absoluteUrl(env.VITE_CERTIFICATE_VERIFY_ORIGIN, 'https://verify.calmeria.fr'),
  supportEmail: emailAddress(env.VITE_SUPPORT_EMAIL, 'support@calmeria.fr'),
  fieldAdminEmails: emailList(env.VITE_FIELD_ADMIN_EMAILS),
  mapSearchUrl: absoluteUrl(env.VITE_MAP_SEARCH_URL, ''),
  salesMailDomain: text(env.VITE_SALES_MAIL_DOMAIN, 'calmeria.fr').replace(/^@/, ''),
});
