/**
 * Provenance of a track for the full-screen badge: `verified` when the service holds its manifest,
 * `pending` otherwise. Answers are kept per track for five minutes; a lost request is not kept, so the
 * next look asks again.
 */
import { requestProvenanceManifest, type ProvenanceAnswer } from './provenanceApi';

export type ProvenanceStatus = 'verified' | 'pending';

export const PROVENANCE_CACHE_MS = 5 * 60 * 1000;
const LOG = '[c2paVerify]';

interface CacheEntry {
  status: ProvenanceStatus;
  manifest: unknown;
  storedAt: number;
}

export interface ProvenanceCheckerDeps {
  /** One request for a track's manifest; the real endpoint by default. */
  request?: (trackId: number, token: string | null) => Promise<ProvenanceAnswer>;
  now?: () => number;
}

export interface ProvenanceChecker {
  /** The status of a track, from a fresh cache entry or from the service. */
  check(trackId: number, token: string | null): Promise<ProvenanceStatus>;
  /** The cached status while it is fresh, else null. */
  cached(trackId: number): ProvenanceStatus | null;
}

export function createProvenanceChecker(deps: ProvenanceCheckerDeps = {}): ProvenanceChecker {
  const request = deps.request ?? ((trackId, token) => requestProvenanceManifest(trackId, { token }));
  const now = deps.now ?? Date.now;
  const cache = new Map<number, CacheEntry>();
  // One request at a time per track: a second look while one is out shares its answer.
  const inFlight = new Map<number, Promise<ProvenanceStatus>>();

  const cached = (trackId: number): ProvenanceStatus | null => {
    const entry = cache.get(trackId);
    if (!entry) return null;
    if (now() - entry.storedAt >= PROVENANCE_CACHE_MS) {
      cache.delete(trackId);
      return null;
    }
    return entry.status;
  };

  const ask = async (trackId: number, token: string | null): Promise<ProvenanceStatus> => {
    const answer = await request(trackId, token);
    if (answer.kind === 'failed') {
      console.warn(`${LOG} fetch failed`, answer.error);
      return 'pending';
    }
    const entry: CacheEntry =
      answer.kind === 'manifest'
        ? { status: 'verified', manifest: answer.manifest, storedAt: now() }
        : { status: 'pending', manifest: null, storedAt: now() };
    cache.set(trackId, entry);
    return entry.status;
  };

  return {
    cached,
    check(trackId, token) {
      const known = cached(trackId);
      if (known) return Promise.resolve(known);
      const running = inFlight.get(trackId);
      if (running) return running;
      const started = ask(trackId, token).finally(() => inFlight.delete(trackId));
      inFlight.set(trackId, started);
      return started;
    },
  };
}

/** The page's one checker: its cache lives as long as the page. */
export const provenanceChecker = createProvenanceChecker();
