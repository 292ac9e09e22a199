// One question to the support assistant, for the widget and for the support page: the answer streamed
// piece by piece, or what to say instead when the assistant cannot answer.
import { sendChatMessage } from './chatStream';
import { isServiceNotConfigured } from '../rpc/serviceAvailability';
import { articlesForQuestion } from './helpSearch';
import { fallbackAnswer, offlineAnswer } from './supportTexts';

export interface AssistantQuestion {
  /** The chat origin, or null when this build has none (no request is made). */
  origin: string | null;
  text: string;
  sessionId: string;
  /** Bearer token; none is sent when empty. */
  token: string | null;
  fetch?: typeof fetch;
  signal?: AbortSignal;
  /** The answer received so far, after each piece. */
  onText?: (answerSoFar: string) => void;
  /** The conversation id the service gives back at the end of its answer. */
  onSessionId?: (sessionId: string) => void;
}

export type AssistantReply =
  /** The assistant's whole answer (possibly empty when it sent no text). */
  | { kind: 'answered'; text: string }
  /** No chat service in this build: nothing was asked. */
  | { kind: 'offline' }
  /** A network failure, a failure status or a stream cut before its end; the pieces received are dropped. */
  | { kind: 'failed'; error: unknown };

export async function askAssistant(question: AssistantQuestion): Promise<AssistantReply> {
  if (!question.origin) return { kind: 'offline' };
  let text = '';
  try {
    await sendChatMessage({
      origin: question.origin,
      message: question.text,
      sessionId: question.sessionId,
      token: question.token,
      fetch: question.fetch,
      signal: question.signal,
      onEvent: (event) => {
        if (typeof event.delta === 'string' && event.delta !== '') {
          text += event.delta;
          question.onText?.(text);
        }
        if (event.done === true && typeof event.sessionId === 'string' && event.sessionId !== '') {
          question.onSessionId?.(event.sessionId);
        }
      },
    });
    return { kind: 'answered', text };
  } catch (error) {
    if (isServiceNotConfigured(error)) return { kind: 'offline' };
    console.warn('[SAVChat] the assistant did not answer:', error);
    return { kind: 'failed', error };
  }
}

/**
 * The widget's assistant message for a reply: the answer itself, or, when there is none, the help articles
 * that match the question (an empty answer points to them too: a blank bubble helps nobody).
 */
export function widgetAnswerText(reply: AssistantReply, question: string, supportEmail?: string): string {
  if (reply.kind === 'answered' && reply.text.trim() !== '') return reply.text;
  const found = articlesForQuestion(question);
  return reply.kind === 'offline' ? offlineAnswer(found, supportEmail) : fallbackAnswer(found, supportEmail);
}
