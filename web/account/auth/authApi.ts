// The authentication steps' JSON endpoints. None of these throws: each resolves to a small record.

import { bearerHeader } from './accessToken';
import { bodyError, requestJson } from '../rpc/jsonRequest';
import { resolveOrigin } from '../rpc/serviceAvailability';

export const AUTH_TEXTS = {
  network: 'Erreur réseau',
  server: 'Erreur serveur',
  badCredentials: 'Email ou mot de passe incorrect',
} as const;

export interface AuthApiOptions {
  origin?: string;
  fetch?: typeof fetch;
}

/** The endpoint's address, or null when this build has no service (the call then fails at once). */
function authUrl(path: string, options: AuthApiOptions): string | null {
  const origin = resolveOrigin(options.origin, 'api');
  return origin === null ? null : `${origin}/api/auth/${path}`;
}

export type CheckEmailResult = { status: string; [field: string]: unknown } | { error: string; status: null };

export async function checkEmail(email: string, turnstileToken: string, options: AuthApiOptions = {}): Promise<CheckEmailResult> {
  const answer = await requestJson(authUrl('check-email', options), {
    method: 'POST',
    body: { email, turnstileToken },
    fetch: options.fetch,
  });
  if (answer.kind === 'no-answer') return { error: AUTH_TEXTS.network, status: null };
  if (!answer.ok) return { error: bodyError(answer.body) ?? AUTH_TEXTS.server, status: null };
  return answer.body as CheckEmailResult;
}

export type LoginResult = { ok: true; jwt: string; refreshToken: string; userId: string } | { error: string; code?: string };

export async function login(email: string, password: string, turnstileToken: string, options: AuthApiOptions = {}): Promise<LoginResult> {
  const answer = await requestJson(authUrl('login', options), {
    method: 'POST',
    body: { email, password, turnstileToken },
    fetch: options.fetch,
  });
  if (answer.kind === 'no-answer') return { error: AUTH_TEXTS.network };
  if (!answer.ok) {
    const code = bodyError(answer.body);
    return code ? { error: code, code } : { error: AUTH_TEXTS.badCredentials };
  }
  const { jwt, refreshToken, userId } = (answer.body ?? {}) as Record<string, string>;
  return { ok: true, jwt, refreshToken, userId };
}

export type ForgotPasswordResult = { ok: true } | { error: string };

export async function forgotPassword(email: string, turnstileToken: string, options: AuthApiOptions = {}): Promise<ForgotPasswordResult> {
  const answer = await requestJson(authUrl('forgot-password', options), {
    method: 'POST',
    body: { email, turnstileToken },
    fetch: options.fetch,
  });
  if (answer.kind === 'no-answer') return { error: AUTH_TEXTS.network };
  if (!answer.ok) return { error: bodyError(answer.body) ?? AUTH_TEXTS.server };
  return { ok: true };
}

/** Best effort: tells the service that the signed-in user has set a password. Only logs failures. */
export async function markPasswordSet(token: string | null, options: AuthApiOptions = {}): Promise<void> {
  const url = authUrl('mark-password-set', options);
  if (url === null) return;
  const doFetch = options.fetch ?? fetch;
  try {
    const response = await doFetch(url, {
      method: 'POST',
      headers: bearerHeader(token),
    });
    if (!response.ok) throw new Error(`HTTP ${response.status}`);
  } catch (error) {
    console.error('[AuthContext] mark-password-set failed', error);
  }
}
