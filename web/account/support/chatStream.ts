// The support assistant's answer: a text event stream of `data:` lines carrying JSON events.

import { bearerHeader } from '../auth/accessToken';
import { ServiceNotConfiguredError } from '../rpc/serviceAvailability';

export interface ChatStreamEvent {
  /** A piece of the answer, appended in order. */
  delta?: string;
  /** On the last event. */
  done?: boolean;
  /** On the last event: the conversation id for the next messages. */
  sessionId?: string;
}

const DATA_PREFIX = 'data: ';

/**
 * Reads the body to its end, calling `onEvent` for every `data:` line whose payload is a JSON
 * object. A line split across chunks waits for the rest; an unterminated last line is dropped.
 */
export async function readChatStream(body: ReadableStream<Uint8Array>, onEvent: (event: ChatStreamEvent) => void): Promise<void> {
  const reader = body.getReader();
  const decoder = new TextDecoder();
  let pending = '';
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    pending += decoder.decode(value, { stream: true });
    let newline = pending.indexOf('\n');
    while (newline >= 0) {
      const line = pending.slice(0, newline);
      pending = pending.slice(newline + 1);
      const event = parseDataLine(line);
      if (event) onEvent(event);
      newline = pending.indexOf('\n');
    }
  }
}

function parseDataLine(line: string): ChatStreamEvent | null {
  if (!line.startsWith(DATA_PREFIX)) return null;
  try {
    const event: unknown = JSON.parse(line.slice(DATA_PREFIX.length));
    return event && typeof event === 'object' && !Array.isArray(event) ? (event as ChatStreamEvent) : null;
  } catch {
    return null;
  }
}

export interface ChatRequest {
  /** Production API origin (support page) or support widget origin; empty when not configured. */
  origin: string;
  message: string;
  sessionId: string;
  /** Sent as a bearer token when not empty. */
  token?: string | null;
  signal?: AbortSignal;
  fetch?: typeof fetch;
  onEvent: (event: ChatStreamEvent) => void;
}

export class ChatRequestError extends Error {
  constructor(readonly status: number) {
    super(`[chat] HTTP ${status}`);
    this.name = 'ChatRequestError';
  }
}

/** Posts one message and reads the streamed answer; rejects on a failure status or a lost stream. */
export async function sendChatMessage(request: ChatRequest): Promise<void> {
  // An empty origin is a deployment without this service: fail at once rather than ask the page's own origin.
  if (!request.origin) throw new ServiceNotConfiguredError();
  const doFetch = request.fetch ?? fetch;
  const response = await doFetch(`${request.origin}/api/sav/chat`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', ...bearerHeader(request.token ?? null) },
    body: JSON.stringify({ message: request.message, sessionId: request.sessionId }),
    signal: request.signal,
  });
  if (!response.ok || !response.body) throw new ChatRequestError(response.status);
  await readChatStream(response.body, request.onEvent);
}
