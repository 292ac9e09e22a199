// @vitest-environment node
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { checkEmail, forgotPassword, login, markPasswordSet } from '../auth/authApi';
import { downloadCertificate } from '../compliance/certificateApi';
import { fetchProvenanceManifest, requestProvenanceManifest } from '../compliance/provenanceApi';
import { startHttpPeer, type HttpPeer } from './testPeers.node';

let peer: HttpPeer;
let answer: { status: number; body: string; type?: string };

beforeEach(async () => {
  answer = { status: 200, body: '{}' };
  peer = await startHttpPeer((_request, res) => {
    res.writeHead(answer.status, { 'content-type': answer.type ?? 'application/json' }).end(answer.body);
  });
});
afterEach(() => peer.close());

async function deadOrigin(): Promise<string> {
  const origin = peer.origin;
  await peer.close();
  return origin;
}

describe('authentication steps', () => {
  it('post their fields as JSON without a bearer token', async () => {
    answer = { status: 200, body: '{"status":"has_password","extra":1}' };
    expect(await checkEmail('a@b.fr', 'tt', { origin: peer.origin })).toEqual({ status: 'has_password', extra: 1 });
    const [request] = peer.requests;
    expect(request.url).toBe('/api/auth/check-email');
    expect(request.headers['content-type']).toBe('application/json');
    expect(request.headers.authorization).toBeUndefined();
    expect(JSON.parse(request.body)).toEqual({ email: 'a@b.fr', turnstileToken: 'tt' });
  });

  const cases = [
    {
      status: 200,
      body: '{"jwt":"j","refreshToken":"r","userId":"u"}',
      checkEmail: { jwt: 'j', refreshToken: 'r', userId: 'u' },
      login: { ok: true, jwt: 'j', refreshToken: 'r', userId: 'u' },
      forgot: { ok: true },
    },
    {
      status: 401,
      body: '{"error":"no_password"}',
      checkEmail: { error: 'no_password', status: null },
      login: { error: 'no_password', code: 'no_password' },
      forgot: { error: 'no_password' },
    },
    {
      status: 500,
      body: '{}',
      checkEmail: { error: 'Erreur serveur', status: null },
      login: { error: 'Email ou mot de passe incorrect' },
      forgot: { error: 'Erreur serveur' },
    },
    {
      status: 400,
      body: '{"error":""}',
      checkEmail: { error: 'Erreur serveur', status: null },
      login: { error: 'Email ou mot de passe incorrect' },
      forgot: { error: 'Erreur serveur' },
    },
    {
      status: 502,
      body: '<html>Bad gateway</html>',
      checkEmail: { error: 'Erreur réseau', status: null },
      login: { error: 'Erreur réseau' },
      forgot: { error: 'Erreur réseau' },
    },
    {
      status: 200,
      body: 'pas du json',
      checkEmail: { error: 'Erreur réseau', status: null },
      login: { error: 'Erreur réseau' },
      forgot: { error: 'Erreur réseau' },
    },
  ];

  it.each(cases)('status $status with body $body', async (c) => {
    answer = { status: c.status, body: c.body };
    const options = { origin: peer.origin };
    // check-email resolves to a successful body as it is.
    expect(await checkEmail('e', 't', options)).toEqual(c.checkEmail);
    expect(await login('e', 'p', 't', options)).toEqual(c.login);
    expect(await forgotPassword('e', 't', options)).toEqual(c.forgot);
  });

  it('report "Erreur réseau" when nothing answers', async () => {
    const options = { origin: await deadOrigin() };
    expect(await checkEmail('e', 't', options)).toEqual({ error: 'Erreur réseau', status: null });
    expect(await login('e', 'p', 't', options)).toEqual({ error: 'Erreur réseau' });
    expect(await forgotPassword('e', 't', options)).toEqual({ error: 'Erreur réseau' });
  });

  it('mark the password as set with the bearer token and only log a failure', async () => {
    const logged = vi.spyOn(console, 'error').mockImplementation(() => {});
    answer = { status: 204, body: '' };
    await markPasswordSet('jwt-1', { origin: peer.origin });
    expect(peer.requests[0].headers.authorization).toBe('Bearer jwt-1');
    expect(peer.requests[0].body).toBe('');
    expect(logged).not.toHaveBeenCalled();

    answer = { status: 500, body: '' };
    await markPasswordSet('jwt-1', { origin: peer.origin });
    expect(logged).toHaveBeenCalledWith('[AuthContext] mark-password-set failed', expect.any(Error));
  });
});

describe('certificate download', () => {
  it('returns the PDF, sending the bearer token when one exists', async () => {
    answer = { status: 200, body: '%PDF-1.7 certificat', type: 'application/pdf' };
    const result = await downloadCertificate({ origin: peer.origin, token: 'jwt-2' });
    expect('ok' in result && (await result.file.text())).toBe('%PDF-1.7 certificat');
    expect(peer.requests[0].url).toBe('/api/certificate/download');
    expect(peer.requests[0].headers.authorization).toBe('Bearer jwt-2');

    await downloadCertificate({ origin: peer.origin, token: null });
    expect(peer.requests[1].headers.authorization).toBeUndefined();
  });

  it.each([
    { status: 404, error: 'Certificat introuvable. Régénérez-le depuis votre profil.' },
    { status: 500, error: 'Certificat introuvable. Régénérez-le depuis votre profil.' },
  ])('reports status $status', async ({ status, error }) => {
    answer = { status, body: '' };
    expect(await downloadCertificate({ origin: peer.origin, token: null })).toEqual({ error });
  });

  it('reports a lost request', async () => {
    expect(await downloadCertificate({ origin: await deadOrigin(), token: null })).toEqual({
      error: 'Erreur lors du téléchargement. Réessayez.',
    });
  });
});

describe('provenance manifest', () => {
  it('is the JSON answer, or pending (null) on a failure status, a non-JSON body or no answer', async () => {
    answer = { status: 200, body: '{"claim":"c2pa"}' };
    expect(await fetchProvenanceManifest(7, { origin: peer.origin, token: null })).toEqual({ claim: 'c2pa' });
    expect(peer.requests[0].url).toBe('/api/tracks/7/c2pa.manifest');

    answer = { status: 404, body: '{}' };
    expect(await fetchProvenanceManifest(7, { origin: peer.origin, token: null })).toBeNull();
    answer = { status: 200, body: 'pending' };
    expect(await fetchProvenanceManifest(7, { origin: peer.origin, token: null })).toBeNull();
    expect(await fetchProvenanceManifest(7, { origin: await deadOrigin(), token: null })).toBeNull();
  });

  it('tells a refusal from a lost request or a body that is not a manifest, and sends the bearer token', async () => {
    answer = { status: 200, body: '{"claim":"c2pa"}' };
    expect(await requestProvenanceManifest(12, { origin: peer.origin, token: 'tok' })).toEqual({
      kind: 'manifest',
      manifest: { claim: 'c2pa' },
    });
    expect(peer.requests[0].headers.authorization).toBe('Bearer tok');

    answer = { status: 404, body: 'not found', type: 'text/plain' };
    expect(await requestProvenanceManifest(12, { origin: peer.origin, token: null })).toEqual({ kind: 'refused', status: 404 });
    expect(peer.requests[1].headers.authorization).toBeUndefined();

    answer = { status: 200, body: '<!doctype html><p>app</p>', type: 'text/html' };
    expect((await requestProvenanceManifest(12, { origin: peer.origin, token: null })).kind).toBe('failed');
    expect((await requestProvenanceManifest(12, { origin: await deadOrigin(), token: null })).kind).toBe('failed');
  });
});
