// Look-up of active French businesses in the public company-directory search service.

import { resolveOrigin, ServiceNotConfiguredError } from '../rpc/serviceAvailability';

export interface CompanyCandidate {
  name: string;
  siret: string;
  address: string;
  naf: string;
  siren: string;
}

export interface CompanySearch {
  /** Search text; left out when empty. */
  query?: string;
  /** Position of the user, when known. */
  position?: { latitude: number; longitude: number } | null;
  /** Search radius in metres around the position. */
  radiusMeters?: number;
}

export interface CompanyDirectoryOptions {
  origin?: string;
  fetch?: typeof fetch;
  timeoutMs?: number;
}

export const COMPANY_SEARCH_TIMEOUT_MS = 6_000;
const DEFAULT_RADIUS_METERS = 100;
const UNREADABLE = 'API recherche-entreprises: réponse illisible';

type Siege = Partial<
  Record<
    'siret' | 'numero_voie' | 'type_voie' | 'libelle_voie' | 'code_postal' | 'libelle_commune' | 'activite_principale',
    string | number | null
  >
>;

interface DirectoryItem {
  siren?: string;
  nom_complet?: string | null;
  nom_raison_sociale?: string | null;
  siege?: Siege | null;
}

/** The request address, its parameters in the service's documented order. */
export function companySearchUrl(search: CompanySearch, origin: string): string {
  const params = new URLSearchParams();
  const text = search.query?.trim();
  if (text) params.append('q', text);
  if (search.position) {
    params.append('lat', String(search.position.latitude));
    params.append('long', String(search.position.longitude));
    params.append('radius', String(Math.ceil((search.radiusMeters ?? DEFAULT_RADIUS_METERS) / 1000)));
  }
  params.append('per_page', '10');
  params.append('etat_administratif', 'A');
  return `${origin}/search?${params.toString()}`;
}

/** Text and numbers as text; anything else (missing, objects, lists) as empty. */
function text(value: unknown): string {
  return typeof value === 'string' ? value.trim() : typeof value === 'number' && Number.isFinite(value) ? String(value) : '';
}

export function toCandidate(item: DirectoryItem): CompanyCandidate {
  const siege = item.siege !== null && typeof item.siege === 'object' ? item.siege : {};
  const address = [siege.numero_voie, siege.type_voie, siege.libelle_voie, siege.code_postal, siege.libelle_commune]
    .map(text)
    .filter((part) => part !== '')
    .join(' ');
  return {
    name: text(item.nom_complet) || text(item.nom_raison_sociale),
    siret: text(siege.siret),
    address,
    naf: text(siege.activite_principale),
    siren: text(item.siren),
  };
}

/**
 * Rejects on a failure status, on an answer that is not the expected JSON ("API recherche-entreprises: réponse
 * illisible") ("API recherche-entreprises: {status}") or after the time-out, and at once,
 * without a request, when this build has no directory origin.
 */
export async function searchCompanies(search: CompanySearch, options: CompanyDirectoryOptions = {}): Promise<CompanyCandidate[]> {
  const origin = resolveOrigin(options.origin, 'companyDirectory');
  if (origin === null) throw new ServiceNotConfiguredError();
  const doFetch = options.fetch ?? fetch;
  const controller = new AbortController();
  const timer = setTimeout(
    () => controller.abort(new Error('API recherche-entreprises: délai dépassé')),
    options.timeoutMs ?? COMPANY_SEARCH_TIMEOUT_MS,
  );
  try {
    const response = await doFetch(companySearchUrl(search, origin), {
      headers: { Accept: 'application/json' },
      signal: controller.signal,
    });
    if (!response.ok) throw new Error(`API recherche-entreprises: ${response.status}`);
    const body: unknown = await response.json().catch(() => null);
    if (body === null || typeof body !== 'object') throw new Error(UNREADABLE);
    const results = (body as { results?: unknown }).results;
    if (results === undefined) return [];
    if (!Array.isArray(results)) throw new Error(UNREADABLE);
    return results
      .filter((item): item is DirectoryItem => item !== null && typeof item === 'object' && !Array.isArray(item))
      .map(toCandidate);
  } finally {
    clearTimeout(timer);
  }
}
