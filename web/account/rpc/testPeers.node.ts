// In-process peers for the service-contract tests: a loopback HTTP server on a free port that
// records every request it receives.

import http from 'node:http';
import type { AddressInfo } from 'node:net';
import { WebSocketServer, type WebSocket } from 'ws';

export interface RecordedRequest {
  method: string;
  url: string;
  headers: http.IncomingHttpHeaders;
  body: string;
}

export interface HttpPeer {
  origin: string;
  server: http.Server;
  requests: RecordedRequest[];
  close(): Promise<void>;
}

/** The handler sees the request with its body already read. */
export type PeerHandler = (request: RecordedRequest, res: http.ServerResponse, req: http.IncomingMessage) => void;

export async function startHttpPeer(handler: PeerHandler): Promise<HttpPeer> {
  const requests: RecordedRequest[] = [];
  const server = http.createServer((req, res) => {
    const chunks: Buffer[] = [];
    req.on('data', (chunk: Buffer) => chunks.push(chunk));
    req.on('end', () => {
      const recorded: RecordedRequest = {
        method: req.method ?? '',
        url: req.url ?? '',
        headers: req.headers,
        body: Buffer.concat(chunks).toString('utf8'),
      };
      requests.push(recorded);
      handler(recorded, res, req);
    });
  });
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address() as AddressInfo;
  return {
    origin: `http://127.0.0.1:${port}`,
    server,
    requests,
    close: () =>
      new Promise<void>((resolve) => {
        server.closeAllConnections();
        server.close(() => resolve());
      }),
  };
}

/** Resolves once `predicate` holds, checking on every turn of the event loop. */
export async function eventually(predicate: () => boolean, timeoutMs = 2_000): Promise<void> {
  const start = performance.now();
  while (!predicate()) {
    if (performance.now() - start > timeoutMs) throw new Error('condition not met in time');
    await new Promise((resolve) => setImmediate(resolve));
  }
}

export interface Hub {
  origin: string;
  /** Every connection the hub accepted, with what it received and how it closed. */
  peers: { url: string; socket: WebSocket; received: string[]; closed?: { code: number; reason: string } }[];
  close(): Promise<void>;
}

/** A zone hub: a `ws` server on a free port, or on `port` (to restart a hub where it was). */
export async function startHub(onConnection?: (socket: WebSocket) => void, port = 0): Promise<Hub> {
  const server = http.createServer();
  const wss = new WebSocketServer({ server });
  const peers: Hub['peers'] = [];
  wss.on('connection', (socket, request) => {
    const peer: Hub['peers'][number] = { url: request.url ?? '', socket, received: [] };
    peers.push(peer);
    socket.on('message', (data) => peer.received.push(data.toString()));
    socket.on('close', (code, reason) => (peer.closed = { code, reason: reason.toString() }));
    onConnection?.(socket);
  });
  await new Promise<void>((resolve) => server.listen(port, '127.0.0.1', resolve));
  const address = server.address() as AddressInfo;
  return {
    origin: `http://127.0.0.1:${address.port}`,
    peers,
    close: async () => {
      for (const client of wss.clients) client.terminate();
      await new Promise<void>((resolve) => wss.close(() => resolve()));
      server.closeAllConnections();
      await new Promise<void>((resolve) => server.close(() => resolve()));
    },
  };
}
