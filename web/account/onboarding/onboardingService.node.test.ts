// @vitest-environment node
// The onboarding's calls and the disclosure's acknowledgement against a real tRPC server speaking superjson:
// what reaches the service, what stays on this computer when the service fails, and that a build without a
// service sends nothing and announces nothing.
import { initTRPC, TRPCError } from '@trpc/server';
import { fetchRequestHandler } from '@trpc/server/adapters/fetch';
import superjson from 'superjson';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { connectAIDisclosureSender } from '../compliance/aiDisclosureConnection';
import { createOnboardingService } from './onboardingService';
import { createRpcClient } from '../rpc/rpcClient';
import { startHttpPeer, type HttpPeer } from '../rpc/testPeers.node';
import { useBusinessProfile } from '../../core/business/businessProfile';
import { ONBOARDING_NOTICES } from '../../core/onboarding/onboardingNotices';
import { MemoryStorage, resetStorageBackendForTests } from '../../core/storage/storage';
import { setUsageEventSink } from '../../core/usage/recorder';
import { sendAIDisclosureAcknowledgement } from '../../core/settings/aiDisclosure';
import { answer, initialAnswers, type EstablishmentIdentity } from '../../core/onboarding/answers';
import { keepIdentityPending, saveAnswers, sendIdentity } from '../../core/onboarding/saveAnswers';

const t = initTRPC.create({ transformer: superjson });
const received: { path: string; input: unknown }[] = [];
let failing: Set<string>;
let generated: unknown;

function procedure(path: string, result: () => unknown) {
  return t.procedure
    .input((value) => value)
    .mutation(({ input }) => {
      received.push({ path, input });
      if (failing.has(path)) throw new TRPCError({ code: 'INTERNAL_SERVER_ERROR', message: 'base indisponible' });
      return result();
    });
}

const router = t.router({
  userPreferences: t.router({ set: procedure('userPreferences.set', () => ({ ok: true })) }),
  playlists: t.router({ generateMadeForYou: procedure('playlists.generateMadeForYou', () => generated) }),
  businessProfile: t.router({ setEstablishmentIdentity: procedure('businessProfile.setEstablishmentIdentity', () => ({ ok: true })) }),
  compliance: t.router({ acknowledgeAIDisclosure: procedure('compliance.acknowledgeAIDisclosure', () => ({ ok: true })) }),
});

let peer: HttpPeer;
let storage: MemoryStorage;
let events: { name: string; properties: Record<string, unknown> }[];
let stopEvents: () => void;

beforeEach(async () => {
  received.length = 0;
  failing = new Set();
  generated = { playlists: [{ id: 'p1', name: 'Signature', trackIds: [1, 2], trackCount: 2, axes: { kind: 'signature' } }] };
  peer = await startHttpPeer(async (request, res) => {
    const response = await fetchRequestHandler({
      endpoint: '/api/trpc',
      router,
      req: new Request(peer.origin + request.url, {
        method: request.method,
        headers: { 'content-type': 'application/json' },
        body: request.method === 'GET' ? undefined : request.body,
      }),
    });
    res.writeHead(response.status, Object.fromEntries(response.headers)).end(await response.text());
  });
  storage = new MemoryStorage();
  resetStorageBackendForTests(storage);
  useBusinessProfile.getState().reset();
  events = [];
  stopEvents = setUsageEventSink((name, properties) => events.push({ name, properties }));
});

afterEach(async () => {
  stopEvents();
  resetStorageBackendForTests();
  await peer.close();
});

const spaAnswers = () =>
  answer(answer(answer(initialAnswers(), 'businessType', 'spa'), 'moods', ['chill', 'cosy']), 'lyricsPreference', 'instrumental');

const identity: EstablishmentIdentity = {
  legalName: 'SAS Les Thermes',
  siret: '12345678901234',
  representativeName: 'Marie Dupont',
  address: '3 quai des Bains',
  sonorizedZones: '',
};

describe('saving the onboarding answers', () => {
  it('keeps them locally, sends the preferences and returns the generated playlists', async () => {
    const service = createOnboardingService(createRpcClient({ origin: peer.origin, getToken: () => null }));
    const outcome = await saveAnswers(spaAnswers(), service, 1_700_000_000_000);

    expect(outcome).toEqual({
      failed: false,
      playlists: [{ id: 'p1', name: 'Signature', trackIds: [1, 2], trackCount: 2, axes: { kind: 'signature' } }],
    });
    expect(JSON.parse(storage.getItem('calmeria:onboarded')!)).toEqual({
      businessType: 'spa',
      moods: ['chill', 'cosy'],
      completedAt: 1_700_000_000_000,
    });
    expect(useBusinessProfile.getState()).toMatchObject({
      businessType: 'spa',
      moods: ['chill', 'cosy'],
      ambiance: 'chill',
      energyLevel: 'equilibre',
      lyricsPreference: 'instrumental',
      daypartMode: 'evolutive',
      sourceMetadata: { businessType: 'user_explicit', energyLevel: 'recommended_default' },
    });
    expect(received.map((call) => call.path)).toEqual(['userPreferences.set', 'playlists.generateMadeForYou']);
    expect(received[0].input).toEqual({
      businessType: 'spa',
      ambiance: 'chill',
      moods: ['chill', 'cosy'],
      energyLevel: 'equilibre',
      lyricsPreference: 'instrumental',
      daypartMode: 'evolutive',
      negativeFilters: [],
      sourceMetadata: {
        energyLevel: 'recommended_default',
        daypartMode: 'recommended_default',
        businessType: 'user_explicit',
        moods: 'user_explicit',
        lyricsPreference: 'user_explicit',
      },
      markCompleted: true,
    });
    expect(events).toEqual([]);
  });

  it('survives both calls failing: answers kept, failures recorded, the preferences notice shown', async () => {
    failing = new Set(['userPreferences.set', 'playlists.generateMadeForYou']);
    const notice = vi.spyOn(ONBOARDING_NOTICES, 'preferencesSyncPending').mockImplementation(() => {});
    const service = createOnboardingService(createRpcClient({ origin: peer.origin, getToken: () => null }));

    expect(await saveAnswers(spaAnswers(), service)).toEqual({ failed: true, playlists: [] });
    expect(storage.getItem('calmeria:onboarded')).not.toBeNull();
    expect(useBusinessProfile.getState().businessType).toBe('spa');
    expect(events).toEqual([
      { name: 'user_preferences_sync_failed', properties: { error: 'base indisponible' } },
      { name: 'made_for_you_generation_failed', properties: { error: 'base indisponible' } },
    ]);
    expect(notice).toHaveBeenCalledTimes(1);
  });

  it('reads an answer without playlists as no playlists', async () => {
    generated = {};
    const service = createOnboardingService(createRpcClient({ origin: peer.origin, getToken: () => null }));
    expect(await saveAnswers(spaAnswers(), service)).toEqual({ failed: false, playlists: [] });
  });
});

describe('the establishment identity', () => {
  it('is pending until the service accepts it', async () => {
    const service = createOnboardingService(createRpcClient({ origin: peer.origin, getToken: () => null }));
    keepIdentityPending(identity);
    expect(JSON.parse(storage.getItem('calmeria:identity-pending')!)).toEqual(identity);
    await sendIdentity(identity, service);
    expect(received).toEqual([{ path: 'businessProfile.setEstablishmentIdentity', input: identity }]);
    expect(storage.getItem('calmeria:identity-pending')).toBeNull();
  });

  it('stays pending when the service refuses it, with the event and the notice', async () => {
    failing = new Set(['businessProfile.setEstablishmentIdentity']);
    const notice = vi.spyOn(ONBOARDING_NOTICES, 'identitySyncPending').mockImplementation(() => {});
    const service = createOnboardingService(createRpcClient({ origin: peer.origin, getToken: () => null }));
    keepIdentityPending(identity);
    await sendIdentity(identity, service);
    expect(JSON.parse(storage.getItem('calmeria:identity-pending')!)).toEqual(identity);
    expect(events).toEqual([{ name: 'establishment_identity_sync_failed', properties: { error: 'base indisponible' } }]);
    expect(notice).toHaveBeenCalledTimes(1);
  });
});

describe('the AI disclosure acknowledgement', () => {
  it('reaches the service through the registered client', async () => {
    const disconnect = connectAIDisclosureSender(createRpcClient({ origin: peer.origin, getToken: () => null }));
    await sendAIDisclosureAcknowledgement();
    disconnect();
    expect(received).toEqual([{ path: 'compliance.acknowledgeAIDisclosure', input: { disclosureType: 'ai_first_launch' } }]);
  });

  it('sends nothing once the client is disconnected', async () => {
    connectAIDisclosureSender(createRpcClient({ origin: peer.origin, getToken: () => null }))();
    await sendAIDisclosureAcknowledgement();
    expect(received).toEqual([]);
  });
});

describe('a build without a service', () => {
  it('sends nothing, keeps everything locally and announces nothing', async () => {
    const network = vi.fn(() => Promise.reject(new Error('no request may be made')));
    vi.stubGlobal('fetch', network);
    const warning = vi.spyOn(console, 'warn');
    const notices = [vi.spyOn(ONBOARDING_NOTICES, 'preferencesSyncPending'), vi.spyOn(ONBOARDING_NOTICES, 'identitySyncPending')];
    try {
      const client = createRpcClient({ origin: null });
      const service = createOnboardingService(client);
      // The playlists are made on this computer instead.
      const outcome = await saveAnswers(spaAnswers(), service);
      expect(outcome.failed).toBe(false);
      expect(outcome.playlists).toHaveLength(8);
      keepIdentityPending(identity);
      await sendIdentity(identity, service);
      const disconnect = connectAIDisclosureSender(client);
      await sendAIDisclosureAcknowledgement();
      disconnect();

      expect(network).not.toHaveBeenCalled();
      expect(events).toEqual([]);
      for (const notice of notices) expect(notice).not.toHaveBeenCalled();
      expect(warning).not.toHaveBeenCalledWith('[ai-disclosure] DB persist failed (best-effort):', expect.anything());
      expect(storage.getItem('calmeria:onboarded')).not.toBeNull();
      // Nothing accepted it: the identity waits for a service.
      expect(JSON.parse(storage.getItem('calmeria:identity-pending')!)).toEqual(identity);
    } finally {
      vi.unstubAllGlobals();
    }
  });
});
