/**
 * Build-time settings of the player application, read once from Vite environment variables
 * (`VITE_*`, see `.env.example`). Every setting has a development default that works with no
 * network. Add new settings here, typed, rather than reading `import.meta.env` elsewhere.
 */

function text(value: unknown, fallback: string): string {
  return typeof value === 'string' && value.trim() !== '' ? value.trim() : fallback;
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

const env = import.meta.env;

export interface BuildConfig {
  /**
   * Base address of the cover images of the catalogue (the media-storage origin and a folder).
   * Track covers are `{coverBaseUrl}/tracks/{id}.jpg`, playlist covers `{coverBaseUrl}/playlists/{id}.jpg`.
   * Covers that fail to load fall back to the name gradient, so an unreachable host is harmless.
   */
  readonly coverBaseUrl: string;
}

export const CONFIG: BuildConfig = Object.freeze({
  coverBaseUrl: absoluteUrl(env.VITE_COVER_BASE_URL, 'https://media.calmeria.fr/covers'),
});
