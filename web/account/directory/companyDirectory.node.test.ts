// @vitest-environment node
import { afterEach, describe, expect, it, vi } from 'vitest';
import { companySearchUrl, searchCompanies, toCandidate } from './companyDirectory';
import { startHttpPeer, type HttpPeer } from '../rpc/testPeers.node';

describe('companySearchUrl', () => {
  it.each([
    {
      search: { query: 'boulangerie', position: { latitude: 48.85, longitude: 2.35 } },
      expected: '/search?q=boulangerie&lat=48.85&long=2.35&radius=1&per_page=10&etat_administratif=A',
    },
    {
      search: { query: 'café', position: { latitude: 45.1, longitude: 5.7 }, radiusMeters: 2500 },
      expected: '/search?q=caf%C3%A9&lat=45.1&long=5.7&radius=3&per_page=10&etat_administratif=A',
    },
    { search: { query: 'salon' }, expected: '/search?q=salon&per_page=10&etat_administratif=A' },
    {
      search: { query: '  ', position: { latitude: 1, longitude: 2 }, radiusMeters: 1000 },
      expected: '/search?lat=1&long=2&radius=1&per_page=10&etat_administratif=A',
    },
  ])('$expected', ({ search, expected }) => {
    expect(companySearchUrl(search, '')).toBe(expected);
  });
});

describe('toCandidate', () => {
  it('reads the head office and falls back through the names', () => {
    expect(
      toCandidate({
        siren: '123456789',
        nom_complet: '',
        nom_raison_sociale: 'SARL LOU',
        siege: {
          siret: '12345678900011',
          numero_voie: '3',
          type_voie: '',
          libelle_voie: 'RUE DES LILAS',
          code_postal: '75011',
          libelle_commune: 'PARIS',
          activite_principale: '96.02A',
        },
      }),
    ).toEqual({ name: 'SARL LOU', siret: '12345678900011', address: '3 RUE DES LILAS 75011 PARIS', naf: '96.02A', siren: '123456789' });
    expect(toCandidate({ siren: '9' })).toEqual({ name: '', siret: '', address: '', naf: '', siren: '9' });
  });
});

describe('searchCompanies', () => {
  let peer: HttpPeer;
  afterEach(() => peer.close());

  it('asks for JSON and maps the results', async () => {
    peer = await startHttpPeer((_req, res) =>
      res
        .writeHead(200, { 'content-type': 'application/json' })
        .end(JSON.stringify({ results: [{ siren: '1', nom_complet: 'Coiffure Lou', siege: { siret: '11', libelle_commune: 'LYON' } }] })),
    );
    expect(await searchCompanies({ query: 'lou' }, { origin: peer.origin })).toEqual([
      { name: 'Coiffure Lou', siret: '11', address: 'LYON', naf: '', siren: '1' },
    ]);
    expect(peer.requests[0].headers.accept).toBe('application/json');
  });

  it('fails with the status', async () => {
    peer = await startHttpPeer((_req, res) => res.writeHead(429).end());
    await expect(searchCompanies({ query: 'x' }, { origin: peer.origin })).rejects.toThrow('API recherche-entreprises: 429');
  });

  it('gives up after 6 s', async () => {
    peer = await startHttpPeer(() => {
      /* never answers */
    });
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    try {
      const search = searchCompanies({ query: 'x' }, { origin: peer.origin });
      const outcome = search.then(
        () => 'answered',
        (error: Error) => error.message,
      );
      await vi.advanceTimersByTimeAsync(5_999);
      let settled = false;
      void outcome.then(() => (settled = true));
      await Promise.resolve();
      expect(settled).toBe(false);
      await vi.advanceTimersByTimeAsync(1);
      expect(await outcome).toBe('API recherche-entreprises: délai dépassé');
    } finally {
      vi.useRealTimers();
    }
  });
});
