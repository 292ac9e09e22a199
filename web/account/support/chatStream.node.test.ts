// @vitest-environment node
import { afterEach, describe, expect, it } from 'vitest';
import { ChatRequestError, readChatStream, sendChatMessage, type ChatStreamEvent } from './chatStream';
import { startHttpPeer, type HttpPeer } from '../rpc/testPeers.node';

function streamOf(chunks: (string | Uint8Array)[]): ReadableStream<Uint8Array> {
  const encoder = new TextEncoder();
  return new ReadableStream({
    start(controller) {
      for (const chunk of chunks) controller.enqueue(typeof chunk === 'string' ? encoder.encode(chunk) : chunk);
      controller.close();
    },
  });
}

async function eventsOf(chunks: (string | Uint8Array)[]): Promise<ChatStreamEvent[]> {
  const events: ChatStreamEvent[] = [];
  await readChatStream(streamOf(chunks), (event) => events.push(event));
  return events;
}

describe('readChatStream', () => {
  const accent = new TextEncoder().encode('data: {"delta":"à"}\n');
  // "à" is two bytes; cut between them.
  const cut = accent.indexOf(0xc3) + 1;

  it.each([
    {
      name: 'a data line split across chunks',
      chunks: ['data: {"del', 'ta":"Bon"}\ndata: {"delta":"jour"}\n'],
      events: [{ delta: 'Bon' }, { delta: 'jour' }],
    },
    { name: 'a character split across chunks', chunks: [accent.slice(0, cut), accent.slice(cut)], events: [{ delta: 'à' }] },
    { name: 'lines that are not data lines', chunks: [': ping\nevent: message\n\ndata: {"delta":"a"}\n'], events: [{ delta: 'a' }] },
    {
      name: 'data that is not JSON or not an object',
      chunks: ['data: oups\ndata: [1]\ndata: 3\ndata: {"delta":"b"}\n'],
      events: [{ delta: 'b' }],
    },
    { name: 'a body cut in the middle of a line', chunks: ['data: {"delta":"c"}\n', 'data: {"delta":"per'], events: [{ delta: 'c' }] },
    {
      name: 'the closing event',
      chunks: ['data: {"delta":"d"}\n\ndata: {"done":true,"sessionId":"conv-7"}\n\n'],
      events: [{ delta: 'd' }, { done: true, sessionId: 'conv-7' }],
    },
  ])('handles $name', async ({ chunks, events }) => {
    expect(await eventsOf(chunks)).toEqual(events);
  });
});

describe('sendChatMessage against a streaming server', () => {
  let peer: HttpPeer;
  afterEach(() => peer.close());

  it('posts the message and delivers the pieces written over time, ending with the body', async () => {
    peer = await startHttpPeer((_request, res) => {
      res.writeHead(200, { 'content-type': 'text/event-stream' });
      const pieces = [
        'data: {"delta":"Bon',
        'jour"}\n\n',
        'data: {"delta":" !"}\n\ndata: {"done":true,"sessionId":"c-2"}\n\n',
        'data: {"delta":"tronq',
      ];
      let index = 0;
      const writeNext = () => {
        if (index === pieces.length) return void res.end();
        res.write(pieces[index++]);
        setTimeout(writeNext, 5);
      };
      writeNext();
    });
    const events: ChatStreamEvent[] = [];
    await sendChatMessage({ origin: peer.origin, message: 'Bonjour', sessionId: 'c-1', token: 'jwt-9', onEvent: (e) => events.push(e) });

    expect(events).toEqual([{ delta: 'Bonjour' }, { delta: ' !' }, { done: true, sessionId: 'c-2' }]);
    const [request] = peer.requests;
    expect(request.method).toBe('POST');
    expect(request.url).toBe('/api/sav/chat');
    expect(request.headers.authorization).toBe('Bearer jwt-9');
    expect(request.headers['content-type']).toBe('application/json');
    expect(JSON.parse(request.body)).toEqual({ message: 'Bonjour', sessionId: 'c-1' });
  });

  it('fails on a non-success status and sends no bearer without a token', async () => {
    peer = await startHttpPeer((_request, res) => res.writeHead(502).end('data: {"delta":"x"}\n'));
    const events: ChatStreamEvent[] = [];
    const failure = sendChatMessage({ origin: peer.origin, message: 'm', sessionId: 's', token: '', onEvent: (e) => events.push(e) });
    await expect(failure).rejects.toBeInstanceOf(ChatRequestError);
    expect(events).toEqual([]);
    expect(peer.requests[0].headers.authorization).toBeUndefined();
  });
});
