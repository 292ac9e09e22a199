// A track's provenance manifest. Only its presence matters; anything else counts as pending.

import { bearerHeader } from './accessToken';
import { CONFIG } from '../core/config';

export async function fetchProvenanceManifest(
  trackId: number,
  options: { origin?: string; token?: string | null; fetch?: typeof fetch } = {},
): Promise<unknown | null> {
  const doFetch = options.fetch ?? fetch;
  const origin = options.origin ?? CONFIG.applicationOrigin;
  try {
    const response = await doFetch(`${origin}/api/tracks/${encodeURIComponent(String(trackId))}/c2pa.manifest`, {
      headers: bearerHeader(options.token),
    });
    if (!response.ok) return null;
    return (await response.json()) ?? null;
  } catch {
    return null;
  }
}
