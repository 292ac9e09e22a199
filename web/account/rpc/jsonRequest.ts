// Plain JSON calls to the hosted service: one request, its status and its parsed body.

import { ServiceNotConfiguredError } from './serviceAvailability';

export type JsonAnswer =
  | { kind: 'answer'; ok: boolean; status: number; body: unknown }
  /** No answer arrived, or its body was not JSON. */
  | { kind: 'no-answer'; error: unknown };

export interface JsonRequestInit {
  method: 'GET' | 'POST';
  headers?: Record<string, string>;
  /** Serialised as JSON with `Content-Type: application/json`. */
  body?: unknown;
  fetch?: typeof fetch;
}

/** A null `url` (no service configured) answers at once as if nothing came back, without a request. */
export async function requestJson(url: string | null, init: JsonRequestInit): Promise<JsonAnswer> {
  if (url === null) return { kind: 'no-answer', error: new ServiceNotConfiguredError() };
  const doFetch = init.fetch ?? fetch;
  const headers: Record<string, string> = { ...init.headers };
  if (init.body !== undefined) headers['Content-Type'] = 'application/json';
  try {
    const response = await doFetch(url, {
      method: init.method,
      headers,
      body: init.body === undefined ? undefined : JSON.stringify(init.body),
    });
    const body: unknown = await response.json();
    return { kind: 'answer', ok: response.ok, status: response.status, body };
  } catch (error) {
    return { kind: 'no-answer', error };
  }
}

/** The body's `error` text, when it carries a non-empty one. */
export function bodyError(body: unknown): string | null {
  if (body && typeof body === 'object' && 'error' in body) {
    const error = (body as { error: unknown }).error;
    if (typeof error === 'string' && error) return error;
  }
  return null;
}
