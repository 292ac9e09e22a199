// @vitest-environment node
// The default build has no hosted service: every call below must settle with its local result at once,
// and not one request may leave the page.
import { QueryClient } from '@tanstack/react-query';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { CONFIG } from '../../core/config';
import { createProvenanceChecker } from '../compliance/provenance';
import { AUTH_TEXTS, checkEmail, forgotPassword, login, markPasswordSet } from '../auth/authApi';
import { postAutostartEvent } from '../usage/autostartEvent';
import { CERTIFICATE_TEXTS, downloadCertificate } from '../compliance/certificateApi';
import { sendChatMessage } from '../support/chatStream';
import { searchCompanies } from '../directory/companyDirectory';
import { requestProvenanceManifest } from '../compliance/provenanceApi';
import { shouldRetry } from './queryClient';
import { createRpcClient } from './rpcClient';
import { rpcQueryOptions } from './rpcQueries';
import {
  isServiceNotConfigured,
  resolveOrigin,
  SERVICE_NOT_CONFIGURED,
  serviceOrigin,
  ServiceNotConfiguredError,
} from './serviceAvailability';
import { UsageTracker } from '../usage/usageTracker';
import { ZoneConnection } from '../zones/zoneConnection';

let network: ReturnType<typeof vi.fn>;
let sockets: ReturnType<typeof vi.fn>;

beforeEach(() => {
  network = vi.fn(() => Promise.reject(new Error('no request may be made')));
  sockets = vi.fn();
  vi.stubGlobal('fetch', network);
  vi.stubGlobal('WebSocket', sockets);
});
afterEach(() => {
  vi.unstubAllGlobals();
});

describe('the default build', () => {
  it('configures no service', () => {
    expect(CONFIG.serviceConfigured).toBe(false);
    expect(CONFIG.remoteCovers).toBe(false);
    for (const name of ['api', 'productionApi', 'supportWidget', 'application', 'companyDirectory'] as const) {
      expect(serviceOrigin(name)).toBeNull();
    }
  });

  it('fails RPC queries and mutations at once, and the query cache does not try again', async () => {
    const client = createRpcClient();
    const query = client.query('salons.mineCurrent');
    await expect(query).rejects.toSatisfy(isServiceNotConfigured);
    await expect(client.mutate('playback.recordEvent', {} as never)).rejects.toThrow(SERVICE_NOT_CONFIGURED);

    const calls = vi.spyOn(client, 'query');
    const cache = new QueryClient();
    // `salons.mineCurrent` asks for one retry (after 1 s) when a service is there.
    const started = Date.now();
    await expect(cache.fetchQuery(rpcQueryOptions(client, 'salons.mineCurrent'))).rejects.toSatisfy(isServiceNotConfigured);
    expect(calls).toHaveBeenCalledTimes(1);
    expect(Date.now() - started).toBeLessThan(900);
    expect(network).not.toHaveBeenCalled();
  });

  it('answers the authentication steps and the certificate with their failure records', async () => {
    await expect(checkEmail('a@b.fr', 'tok')).resolves.toEqual({ error: AUTH_TEXTS.network, status: null });
    await expect(login('a@b.fr', 'pw', 'tok')).resolves.toEqual({ error: AUTH_TEXTS.network });
    await expect(forgotPassword('a@b.fr', 'tok')).resolves.toEqual({ error: AUTH_TEXTS.network });
    const errors = vi.spyOn(console, 'error').mockImplementation(() => {});
    await markPasswordSet('token');
    expect(errors).not.toHaveBeenCalled();
    await expect(downloadCertificate({ token: 'token' })).resolves.toEqual({ error: CERTIFICATE_TEXTS.failed });
    expect(network).not.toHaveBeenCalled();
  });

  it('sends neither the desktop event nor usage batches, and drops the records', async () => {
    await postAutostartEvent(true);
    const beacon = vi.fn(() => true);
    const usage = new UsageTracker({ sendBeacon: beacon });
    for (let i = 0; i < 25; i++) usage.track('track_played', { trackId: i });
    expect(usage.pending()).toEqual([]);
    await usage.flush();
    usage.flushBeacon();
    expect(beacon).not.toHaveBeenCalled();
    expect(network).not.toHaveBeenCalled();
  });

  it('counts every provenance as pending without asking, once per track', async () => {
    await expect(requestProvenanceManifest(3, { token: 'token' })).resolves.toEqual({ kind: 'unavailable' });
    const request = vi.fn(requestProvenanceManifest);
    const checker = createProvenanceChecker({ request: (id, token) => request(id, { token }) });
    await expect(checker.check(3, 'token')).resolves.toBe('pending');
    await expect(checker.check(3, 'token')).resolves.toBe('pending');
    expect(request).toHaveBeenCalledTimes(1);
    expect(network).not.toHaveBeenCalled();
  });

  it('opens no zone socket, no chat stream and no company search', async () => {
    const zone = new ZoneConnection({ zoneId: 'z1', token: 'token' });
    zone.connect();
    expect(sockets).not.toHaveBeenCalled();
    expect(zone.snapshot.connected).toBe(false);
    await expect(
      sendChatMessage({ origin: CONFIG.productionApiOrigin, message: 'Bonjour', sessionId: 's', onEvent: () => {} }),
    ).rejects.toSatisfy(isServiceNotConfigured);
    await expect(searchCompanies({ query: 'boulangerie' })).rejects.toSatisfy(isServiceNotConfigured);
    expect(network).not.toHaveBeenCalled();
  });
});

describe('serviceOrigin and resolveOrigin', () => {
  const configured = {
    serviceConfigured: true,
    apiOrigin: 'https://api.test',
    productionApiOrigin: 'https://prod.test',
    supportWidgetOrigin: 'https://support.test',
    applicationOrigin: '',
    companyDirectoryOrigin: 'https://directory.test',
  };

  it.each([
    ['api', 'https://api.test'],
    ['productionApi', 'https://prod.test'],
    ['supportWidget', 'https://support.test'],
    // Relative to the page, once a service is configured.
    ['application', ''],
    ['companyDirectory', 'https://directory.test'],
  ] as const)('a configured build calls %s at %j', (name, origin) => {
    expect(serviceOrigin(name, configured)).toBe(origin);
  });

  it.each([
    [undefined, 'api', null],
    [null, 'api', null],
    ['', 'api', null],
    ['https://peer.test', 'api', 'https://peer.test'],
    ['', 'application', ''],
    [null, 'application', null],
  ] as const)('a caller giving %j for %s gets %j', (given, name, origin) => {
    expect(resolveOrigin(given, name)).toBe(origin);
  });

  it('retries other failures as many times as asked, and a missing service never', () => {
    const lost = new Error('Failed to fetch');
    expect([0, 1].map((count) => shouldRetry(1, count, lost))).toEqual([true, false]);
    expect(shouldRetry(false, 0, lost)).toBe(false);
    expect(shouldRetry(3, 0, new ServiceNotConfiguredError())).toBe(false);
  });
});
