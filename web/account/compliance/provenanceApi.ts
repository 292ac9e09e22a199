// A track's provenance manifest. Only its presence matters; anything else counts as pending.

import { bearerHeader } from '../auth/accessToken';
import { resolveOrigin } from '../rpc/serviceAvailability';

export interface ProvenanceRequestOptions {
  origin?: string;
  token?: string | null;
  fetch?: typeof fetch;
}

/** What one request for a manifest gave. */
export type ProvenanceAnswer =
  /** A success status with a JSON manifest. */
  | { kind: 'manifest'; manifest: unknown }
  /** The service answered with a failure status. */
  | { kind: 'refused'; status: number }
  /** No answer arrived, or its body was not a JSON manifest. */
  | { kind: 'failed'; error: unknown }
  /** This build has no service: nothing was asked. */
  | { kind: 'unavailable' };

export function provenanceManifestUrl(trackId: number, origin: string): string {
  return `${origin}/api/tracks/${encodeURIComponent(String(trackId))}/c2pa.manifest`;
}

export async function requestProvenanceManifest(trackId: number, options: ProvenanceRequestOptions = {}): Promise<ProvenanceAnswer> {
  const origin = resolveOrigin(options.origin, 'application');
  if (origin === null) return { kind: 'unavailable' };
  const doFetch = options.fetch ?? fetch;
  try {
    const response = await doFetch(provenanceManifestUrl(trackId, origin), {
      headers: bearerHeader(options.token),
    });
    if (!response.ok) return { kind: 'refused', status: response.status };
    const manifest: unknown = await response.json();
    if (manifest === null) return { kind: 'failed', error: new Error('empty manifest') };
    return { kind: 'manifest', manifest };
  } catch (error) {
    return { kind: 'failed', error };
  }
}

/** The manifest, or null when there is none for any reason. */
export async function fetchProvenanceManifest(trackId: number, options: ProvenanceRequestOptions = {}): Promise<unknown | null> {
  const answer = await requestProvenanceManifest(trackId, options);
  return answer.kind === 'manifest' ? answer.manifest : null;
}
