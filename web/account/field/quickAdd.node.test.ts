// @vitest-environment node
// Quick add against a real tRPC server on loopback, and the directory look-up against a real HTTP peer
// that is slow, fails or answers garbage.
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { searchCompanies } from '../directory/companyDirectory';
import { createRpcClient } from '../rpc/rpcClient';
import { startHttpPeer, type HttpPeer } from '../rpc/testPeers.node';
import { startFieldService, type FieldService } from './fieldServicePeer.node';
import { createProspectOnSite, nearbyCandidates, placeholderEmail, type QuickAddForm } from './quickAdd';
import type { ReminderNotification, ReminderService } from './reminder';

const FORM: QuickAddForm = { name: '  Coiffure Lou ', siret: null, phone: '', email: '', note: '', nextContact: '' };
const NOW = Date.parse('2026-12-16T09:00:00Z');

let service: FieldService;
beforeEach(async () => {
  service = await startFieldService();
});
afterEach(() => service.close());

const client = () => createRpcClient({ origin: service.origin, getToken: () => 'jeton' });

function reminders(): ReminderService & { scheduled: ReminderNotification[] } {
  const scheduled: ReminderNotification[] = [];
  return { scheduled, requestPermission: async () => true, schedule: async (n) => void scheduled.push(n) };
}

describe('createProspectOnSite', () => {
  it('creates the record with only what was typed, logs the visit and schedules the reminder', async () => {
    const local = new Date(NOW + 2 * 3_600_000);
    const nextContact = `${local.getFullYear()}-${String(local.getMonth() + 1).padStart(2, '0')}-${String(local.getDate()).padStart(2, '0')}T${String(local.getHours()).padStart(2, '0')}:${String(local.getMinutes()).padStart(2, '0')}`;
    const recorder = reminders();
    const form = {
      ...FORM,
      siret: '12345678900011',
      phone: '06 12 34 56 78',
      email: 'lou@example.fr',
      note: ' Patron le matin ',
      nextContact,
    };
    const { id } = await createProspectOnSite(client(), form, { reminders: recorder, now: () => NOW });
    expect(id).toBe(service.nextId);
    expect(service.calls.map((call) => call.path)).toEqual(['salons.create', 'crmActivities.logD2DVisit']);
    expect(service.callsTo('salons.create')).toEqual([
      {
        legalName: 'Coiffure Lou',
        siret: '12345678900011',
        contactPhone: '06 12 34 56 78',
        contactEmail: 'lou@example.fr',
        source: 'd2d',
        notes: 'Patron le matin',
      },
    ]);
    expect(service.callsTo('crmActivities.logD2DVisit')).toEqual([
      { salonId: id, subject: 'Création terrain D2D', body: 'Patron le matin' },
    ]);
    expect(recorder.scheduled.map((n) => [n.title, n.at.getTime(), n.extra.prospectId])).toEqual([
      ['Rappel — Coiffure Lou', NOW + 90 * 60_000, id],
    ]);
  });

  it('leaves out what was not typed and makes a new placeholder address on every submission', async () => {
    await createProspectOnSite(client(), FORM, { reminders: reminders(), mailDomain: 'ventes.example' });
    await createProspectOnSite(client(), FORM, { reminders: reminders(), mailDomain: 'ventes.example' });
    const [first, second] = service.callsTo('salons.create') as Record<string, string>[];
    expect(Object.keys(first).sort()).toEqual(['contactEmail', 'legalName', 'source']);
    expect(first.contactEmail).toMatch(/^prospect\+\d+@ventes\.example$/);
    expect(second.contactEmail).not.toBe(first.contactEmail);
    expect(service.callsTo('crmActivities.logD2DVisit')[0]).toEqual({ salonId: service.nextId, subject: 'Création terrain D2D' });
  });

  it('fails when the creation fails, without logging a visit', async () => {
    service.failing.set('salons.create', 'Base indisponible');
    await expect(createProspectOnSite(client(), FORM)).rejects.toThrow('Base indisponible');
    expect(service.calls.map((call) => call.path)).toEqual(['salons.create']);
  });

  it('fails when the visit log fails, with the record already created', async () => {
    service.failing.set('crmActivities.logD2DVisit', 'Journal plein');
    await expect(createProspectOnSite(client(), FORM)).rejects.toThrow('Journal plein');
    expect(service.prospects.map((p) => p.legalName)).toEqual(['Coiffure Lou']);
  });

  it('refuses a blank name without calling the service', async () => {
    await expect(createProspectOnSite(client(), { ...FORM, name: '   ' })).rejects.toThrow('Le nom du commerce est requis');
    expect(service.calls).toEqual([]);
  });
});

describe('placeholderEmail', () => {
  it('never repeats within a run, even within one millisecond', () => {
    expect(new Set([placeholderEmail(NOW, 'x.fr'), placeholderEmail(NOW, 'x.fr'), placeholderEmail(NOW, 'x.fr')]).size).toBe(3);
  });
});

describe('nearbyCandidates', () => {
  let directory: HttpPeer;
  afterEach(() => directory?.close());
  const here = { latitude: 48.8566, longitude: 2.3522 };
  const item = (n: number) => ({ siren: `${n}`, nom_complet: `Commerce ${n}`, siege: { siret: `${n}0000`, libelle_commune: 'PARIS' } });

  async function answering(status: number, body: string) {
    directory = await startHttpPeer((_req, res) => res.writeHead(status, { 'content-type': 'application/json' }).end(body));
  }

  it('asks within 100 m and keeps the first five of eight', async () => {
    await answering(200, JSON.stringify({ results: Array.from({ length: 8 }, (_, n) => item(n + 1)) }));
    const found = await nearbyCandidates(here, searchCompanies, { origin: directory.origin });
    expect(found.map((candidate) => candidate.name)).toEqual(['Commerce 1', 'Commerce 2', 'Commerce 3', 'Commerce 4', 'Commerce 5']);
    expect(directory.requests[0].url).toBe('/search?lat=48.8566&long=2.3522&radius=1&per_page=10&etat_administratif=A');
  });

  it.each([
    ['a failure status', 503, '{}'],
    ['a body that is not JSON', 200, '<html>maintenance</html>'],
    ['a JSON text instead of an object', 200, '"ok"'],
    ['results that are not a list', 200, '{"results":{"0":{"nom_complet":"X"}}}'],
    ['no results', 200, '{"results":[]}'],
    ['items without names', 200, '{"results":[null,3,"x",[],{"siren":"1"},{"nom_complet":{"text":"X"}}]}'],
  ])('gives no candidate for %s', async (_case, status, body) => {
    await answering(status, body);
    expect(await nearbyCandidates(here, searchCompanies, { origin: directory.origin })).toEqual([]);
  });

  it('keeps the usable items of a partly garbled answer', async () => {
    await answering(200, JSON.stringify({ results: [null, item(1), { nom_complet: 'Sans siège', siege: 'rue' }, 7] }));
    expect(await nearbyCandidates(here, searchCompanies, { origin: directory.origin })).toEqual([
      { name: 'Commerce 1', siret: '10000', address: 'PARIS', naf: '', siren: '1' },
      { name: 'Sans siège', siret: '', address: '', naf: '', siren: '' },
    ]);
  });

  it('gives up on a directory that does not answer in time', async () => {
    directory = await startHttpPeer(() => {
      /* never answers */
    });
    const started = performance.now();
    expect(await nearbyCandidates(here, searchCompanies, { origin: directory.origin, timeoutMs: 150 })).toEqual([]);
    expect(performance.now() - started).toBeLessThan(2_000);
  });

  it('gives no candidate, without a request, in a build without a directory', async () => {
    expect(await nearbyCandidates(here, searchCompanies, { origin: '' })).toEqual([]);
  });
});
