// The support widget and the support page against a real chat server on a loopback port: the answer
// shows as its pieces arrive, a stream cut in the middle and a failure status are answered as failures.
import { render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import type { ServerResponse } from 'node:http';
import { afterEach, describe, expect, it } from 'vitest';
import { AuthProvider } from '../../account/auth/AuthProvider';
import { startHttpPeer, type HttpPeer } from '../../account/rpc/testPeers.node';
import { CONFIG } from '../../core/config';
import { STORAGE_KEYS } from '../../core/storage/keys';
import { setUsageEventSink } from '../../core/usage/recorder';
import SAVChat from '../views/SAVChat';
import { SAVChatWidget } from './SAVChatWidget';

let peer: HttpPeer | null = null;
let stopRecording: (() => void) | null = null;
afterEach(async () => {
  stopRecording?.();
  stopRecording = null;
  await peer?.close();
  peer = null;
});

/** A chat server that opens each answer and leaves the test to write it, piece by piece. */
async function streamingServer() {
  const answers: ServerResponse[] = [];
  peer = await startHttpPeer((_request, res) => {
    res.writeHead(200, { 'content-type': 'text/event-stream' });
    res.flushHeaders();
    answers.push(res);
  });
  const answer = async (index: number) => {
    await waitFor(() => expect(answers.length).toBeGreaterThan(index));
    return answers[index];
  };
  return { origin: peer.origin, requests: peer.requests, answer };
}

async function statusServer(status: number) {
  peer = await startHttpPeer((_request, res) => res.writeHead(status, { 'content-type': 'text/plain' }).end('Service indisponible'));
  return peer;
}

const delta = (text: string) => `data: ${JSON.stringify({ delta: text })}\n\n`;
const done = (sessionId: string) => `data: ${JSON.stringify({ done: true, sessionId })}\n\n`;

function assistantBubbles(): string[] {
  return [...document.querySelectorAll('.sav-msg-assistant')].map((bubble) => bubble.textContent ?? '');
}

function questionField(): HTMLInputElement {
  return screen.getByRole('textbox', { name: 'Votre question' });
}

function storedConversation() {
  const list = JSON.parse(localStorage.getItem(STORAGE_KEYS.savConversations) ?? '[]') as {
    title: string;
    messages: { role: string; content: string }[];
  }[];
  return list[0];
}

async function askWidget(origin: string, question: string) {
  const user = userEvent.setup();
  render(
    <AuthProvider>
      <SAVChatWidget origin={origin} />
    </AuthProvider>,
  );
  await user.click(screen.getByRole('button', { name: 'Ouvrir le chat support' }));
  await user.click(screen.getByRole('button', { name: 'Envoyez-nous un message' }));
  await user.click(screen.getByRole('textbox', { name: 'Votre question' }));
  await user.paste(question);
  await user.click(screen.getByRole('button', { name: 'Envoyer' }));
  return user;
}

// Rendering the whole widget on a shared CI machine takes a few seconds before the first answer.
describe('support widget against a chat server', { timeout: 20_000 }, () => {
  it('shows each piece as it arrives, saves it, and ends with the whole answer', async () => {
    const server = await streamingServer();
    await askWidget(server.origin, 'Comment régler le volume de la terrasse ce soir');
    const answer = await server.answer(0);

    await waitFor(() => expect(assistantBubbles()).toEqual(['…']));
    expect(questionField().disabled).toBe(true);

    answer.write(delta('Ouvrez '));
    await waitFor(() => expect(assistantBubbles()).toEqual(['Ouvrez ']));
    // A message in flight is saved with every piece.
    expect(storedConversation().messages.at(-1)?.content).toBe('Ouvrez ');

    answer.write(delta('la page Zones.'));
    await waitFor(() => expect(assistantBubbles()).toEqual(['Ouvrez la page Zones.']));
    answer.end(done('conv-from-service'));
    await waitFor(() => expect(questionField().disabled).toBe(false));

    expect(storedConversation()).toMatchObject({
      title: 'Comment régler le volume de',
      messages: [
        { role: 'user', content: 'Comment régler le volume de la terrasse ce soir' },
        { role: 'assistant', content: 'Ouvrez la page Zones.' },
      ],
    });
    const [request] = server.requests;
    expect(request.url).toBe('/api/sav/chat');
    expect(request.headers.authorization).toBe(`Bearer ${CONFIG.guestToken}`);
    const body = JSON.parse(request.body) as { message: string; sessionId: string };
    expect(body.message).toBe('Comment régler le volume de la terrasse ce soir');
    expect(body.sessionId).toBe(JSON.parse(localStorage.getItem(STORAGE_KEYS.savConversations) ?? '[]')[0].sessionId);
  });

  it('replaces an answer cut in the middle by the help centre fallback', async () => {
    const server = await streamingServer();
    await askWidget(server.origin, 'Intégration Sonos');
    const answer = await server.answer(0);
    answer.write(delta('Pour Sonos, reliez'));
    await waitFor(() => expect(assistantBubbles()).toEqual(['Pour Sonos, reliez']));

    answer.destroy();
    await waitFor(() => expect(assistantBubbles()[0]).toMatch(/^Je rencontre une difficulté technique\./));
    const text = assistantBubbles()[0];
    expect(text).not.toContain('Pour Sonos, reliez');
    expect(text).toContain('• Intégration Sonos');
    expect(text).toContain(`Vous pouvez aussi nous écrire à ${CONFIG.supportEmail}.`);
    expect(storedConversation().messages.map((message) => message.content)).toEqual(['Intégration Sonos', text]);
  });

  it('answers a failure status from the help centre, without showing the body', async () => {
    const server = await statusServer(503);
    await askWidget(server.origin, 'qwerty zzz');
    await waitFor(() =>
      expect(assistantBubbles()).toEqual([
        `Je rencontre une difficulté technique. Vous pouvez nous écrire à ${CONFIG.supportEmail} et nous vous répondrons sous 4h en jours ouvrés.`,
      ]),
    );
    expect(screen.queryByText('Service indisponible')).toBeNull();
  });
});

describe('support page against a chat server', { timeout: 20_000 }, () => {
  function renderPage(origin: string) {
    return render(
      <AuthProvider>
        <SAVChat origin={origin} />
      </AuthProvider>,
    );
  }

  async function ask(question: string) {
    const user = userEvent.setup();
    await user.click(screen.getByRole('textbox', { name: 'Votre question' }));
    await user.paste(question);
    await user.click(screen.getByRole('button', { name: 'Envoyer' }));
  }

  it('shows the text as it arrives, keeps the id the service gives back and uses it after a restart', async () => {
    const events: [string, unknown][] = [];
    stopRecording = setUsageEventSink((name, properties) => events.push([name, properties]));
    const server = await streamingServer();
    const first = renderPage(server.origin);
    const firstSession = localStorage.getItem(STORAGE_KEYS.savSessionId);
    expect(firstSession).toBeTruthy();
    expect(events).toEqual([['sav_widget_open', {}]]);

    await ask('Mes factures ?');
    const answer = await server.answer(0);
    await screen.findByText('Calo rédige…');
    answer.write(delta('Elles arrivent '));
    await screen.findByText('Elles arrivent');
    expect(screen.queryByText('Calo rédige…')).toBeNull();
    answer.end(delta('par e-mail.') + done('conv-42'));
    await waitFor(() => expect(assistantBubbles()).toEqual(['Elles arrivent par e-mail.']));
    expect(localStorage.getItem(STORAGE_KEYS.savSessionId)).toBe('conv-42');
    expect(events).toContainEqual(['sav_message_sent', { category: 'unknown' }]);
    expect(JSON.parse(server.requests[0].body)).toEqual({ message: 'Mes factures ?', sessionId: firstSession });
    expect(server.requests[0].headers.authorization).toBe(`Bearer ${CONFIG.guestToken}`);

    // The next message, also after the application restarts, goes with the new id.
    first.unmount();
    renderPage(server.origin);
    await ask('Et la TVA ?');
    (await server.answer(1)).end(done('conv-42'));
    expect(JSON.parse(server.requests[1].body).sessionId).toBe('conv-42');
  });

  it.each([
    {
      name: 'a stream cut in the middle',
      serve: async (answer: ServerResponse) => {
        answer.write(delta('Une partie'));
        await screen.findByText('Une partie');
        answer.destroy();
      },
      expected: `Une erreur est survenue. Veuillez réessayer ou écrire à ${CONFIG.supportEmail}.`,
    },
    {
      name: 'a stream with no text',
      serve: async (answer: ServerResponse) => void answer.end(done('conv-9')),
      expected: 'Merci pour votre message. Notre équipe vous répondra dans les meilleurs délais.\n— Calo · Calmeria',
    },
  ])('answers $name with its fixed text', async ({ serve, expected }) => {
    const server = await streamingServer();
    renderPage(server.origin);
    await ask('Bonjour');
    await serve(await server.answer(0));
    await waitFor(() => expect(assistantBubbles()).toEqual([expected]));
  });

  it('answers a failure status with the error text and records no sent message', async () => {
    const events: string[] = [];
    stopRecording = setUsageEventSink((name) => events.push(name));
    const server = await statusServer(500);
    renderPage(server.origin);
    await ask('Bonjour');
    await waitFor(() =>
      expect(assistantBubbles()).toEqual([`Une erreur est survenue. Veuillez réessayer ou écrire à ${CONFIG.supportEmail}.`]),
    );
    expect(events).toEqual(['sav_widget_open']);
  });
});
