// @vitest-environment node
import http from 'node:http';
import type { AddressInfo } from 'node:net';
import WebSocket from 'ws';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ZoneConnection, type ZoneConnectionOptions, type ZoneSocketLike } from './zoneConnection';
import { eventually, startHub, type Hub } from '../rpc/testPeers.node';

const openConnections: ZoneConnection[] = [];
let events: [string, unknown][];

function connect(origin: string, options: Partial<ZoneConnectionOptions> = {}): ZoneConnection {
  // A connection of an earlier test may still report its last close: it goes to that test's list.
  const sink = events;
  const connection = new ZoneConnection({
    zoneId: 'zone 1',
    token: 'jeton/à',
    origin,
    createSocket: (url) => new WebSocket(url) as unknown as ZoneSocketLike,
    trackEvent: ((name: string, properties: unknown) => sink.push([name, properties])) as ZoneConnectionOptions['trackEvent'],
    ...options,
  });
  openConnections.push(connection);
  connection.connect();
  return connection;
}

let hub: Hub;
beforeEach(() => {
  events = [];
  vi.spyOn(console, 'warn').mockImplementation(() => {});
});
afterEach(async () => {
  for (const connection of openConnections.splice(0)) connection.disconnect();
  vi.useRealTimers();
  await hub?.close();
});

function fakeTimers() {
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'setInterval', 'clearInterval'] });
}

describe('opening', () => {
  it('connects to the zone address with the encoded token and synchronises the clock at once', async () => {
    hub = await startHub();
    const connection = connect(hub.origin, { now: () => 1234 });
    await eventually(() => connection.snapshot.connected && hub.peers[0]?.received.length === 1);
    expect(hub.peers[0].url).toBe('/api/zones/zone%201/ws?token=jeton%2F%C3%A0');
    expect(JSON.parse(hub.peers[0].received[0])).toEqual({ type: 'clock_sync', clientTime: 1234 });
    expect(events).toEqual([['zone_connected', { zoneId: 'zone 1' }]]);
  });

  it.each([
    { zoneId: null, token: 't' },
    { zoneId: 'z', token: '' },
  ])('does not connect without a zone id and a token ($zoneId, $token)', async ({ zoneId, token }) => {
    hub = await startHub();
    const created = vi.fn();
    connect(hub.origin, { zoneId, token, createSocket: created });
    expect(created).not.toHaveBeenCalled();
  });

  it('opens no second socket while one is open or opening', async () => {
    hub = await startHub();
    // A connection makes its socket at once, inside connect(): counting them needs no waiting.
    const created = vi.fn((url: string) => new WebSocket(url) as unknown as ZoneSocketLike);
    const connection = connect(hub.origin, { createSocket: created });
    connection.connect();
    connection.connect();
    expect(created).toHaveBeenCalledTimes(1);
    await eventually(() => connection.snapshot.connected);
    connection.connect();
    expect(created).toHaveBeenCalledTimes(1);
  });
});

describe('heartbeat', () => {
  it('closes with 4000 when no PONG follows a PING within 5 s, then reopens 1 s later', async () => {
    hub = await startHub();
    fakeTimers();
    const connection = connect(hub.origin);
    await eventually(() => connection.snapshot.connected);

    await vi.advanceTimersByTimeAsync(30_000);
    await eventually(() => hub.peers[0].received.includes('PING'));
    await vi.advanceTimersByTimeAsync(4_999);
    expect(hub.peers[0].closed).toBeUndefined();
    await vi.advanceTimersByTimeAsync(1);
    await eventually(() => hub.peers[0].closed !== undefined && !connection.snapshot.connected);
    expect(hub.peers[0].closed).toEqual({ code: 4000, reason: 'heartbeat timeout' });
    expect(console.warn).toHaveBeenCalledWith('[useZoneSocket] heartbeat timeout, reconnecting');
    expect(events).toContainEqual(['zone_disconnected', { zoneId: 'zone 1', code: 4000 }]);

    await vi.advanceTimersByTimeAsync(999);
    expect(hub.peers).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(1);
    await eventually(() => hub.peers.length === 2 && connection.snapshot.connected);

    // The successful open reset the delay: a second loss waits 1 s again.
    hub.peers[1].socket.close(1011, 'restart');
    await eventually(() => !connection.snapshot.connected);
    await vi.advanceTimersByTimeAsync(999);
    expect(hub.peers).toHaveLength(2);
    await vi.advanceTimersByTimeAsync(1);
    await eventually(() => hub.peers.length === 3);
  });

  it('stays open while PONGs answer, and synchronises the clock every 60 s', async () => {
    hub = await startHub((socket) =>
      socket.on('message', (data) => {
        if (data.toString() === 'PING') socket.send(JSON.stringify({ type: 'PONG' }));
      }),
    );
    fakeTimers();
    const connection = connect(hub.origin);
    await eventually(() => connection.snapshot.connected);
    for (let step = 0; step < 4; step++) {
      await vi.advanceTimersByTimeAsync(30_000);
      await eventually(() => hub.peers[0].received.filter((m) => m === 'PING').length === step + 1);
    }
    await vi.advanceTimersByTimeAsync(10_000);
    expect(hub.peers[0].closed).toBeUndefined();
    expect(connection.snapshot.connected).toBe(true);
    expect(hub.peers[0].received.filter((m) => m.includes('clock_sync'))).toHaveLength(3);
  });
});

describe('reconnection back-off', () => {
  it('waits 1, 2, 4, 8 and 16 s between attempts that never open, then 30 s', async () => {
    const server = http.createServer();
    let attempts = 0;
    server.on('upgrade', (_request, socket) => {
      attempts++;
      socket.on('error', () => {});
      socket.end('HTTP/1.1 503 Service Unavailable\r\nConnection: close\r\n\r\n');
    });
    await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
    const origin = `http://127.0.0.1:${(server.address() as AddressInfo).port}`;
    hub = { origin, peers: [], close: () => new Promise((resolve) => server.close(() => resolve())) };
    vi.spyOn(console, 'error').mockImplementation(() => {});
    fakeTimers();

    connect(origin);
    const closes = () => events.filter(([name]) => name === 'zone_disconnected').length;
    for (const [index, wait] of [1_000, 2_000, 4_000, 8_000, 16_000, 30_000, 30_000].entries()) {
      await eventually(() => attempts === index + 1 && closes() === index + 1);
      await vi.advanceTimersByTimeAsync(wait - 1);
      expect(attempts).toBe(index + 1);
      await vi.advanceTimersByTimeAsync(1);
      await eventually(() => attempts === index + 2);
    }
  });

  it('comes back to a hub that restarted, and delivers commands to it', async () => {
    hub = await startHub();
    fakeTimers();
    const connection = connect(hub.origin);
    await eventually(() => connection.snapshot.connected);
    const port = Number(new URL(hub.origin).port);

    await hub.close();
    await eventually(() => !connection.snapshot.connected);
    expect(connection.sendCommand({ type: 'play' })).toBe(false);
    hub = await startHub(undefined, port);
    await vi.advanceTimersByTimeAsync(1_000);
    await eventually(() => connection.snapshot.connected && hub.peers.length === 1);

    expect(connection.sendCommand({ type: 'pause' })).toBe(true);
    await eventually(() => hub.peers[0].received.some((m) => m.includes('pause')));
    expect(JSON.parse(hub.peers[0].received.find((m) => m.includes('pause')) ?? '')).toEqual({ type: 'pause' });
  });

  it('gives up an opening the hub never answers after 10 s, and tries again', async () => {
    const sockets: import('node:stream').Duplex[] = [];
    const server = http.createServer();
    server.on('upgrade', (_request, socket) => {
      socket.on('error', () => {});
      sockets.push(socket); // never answered
    });
    await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
    const origin = `http://127.0.0.1:${(server.address() as AddressInfo).port}`;
    hub = {
      origin,
      peers: [],
      close: () => {
        for (const socket of sockets) socket.destroy();
        return new Promise((resolve) => server.close(() => resolve()));
      },
    };
    vi.spyOn(console, 'error').mockImplementation(() => {});
    fakeTimers();
    const connection = connect(origin);
    await eventually(() => sockets.length === 1);
    await vi.advanceTimersByTimeAsync(9_999);
    expect(events).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    await eventually(() => events.some(([name]) => name === 'zone_disconnected'));
    expect(console.warn).toHaveBeenCalledWith('[useZoneSocket] open timeout, reconnecting');
    expect(connection.snapshot.connected).toBe(false);
    await vi.advanceTimersByTimeAsync(1_000);
    await eventually(() => sockets.length === 2);
  });

  it('keeps trying, once a second, a hub that closes every connection at once', async () => {
    hub = await startHub((socket) => socket.close(1011, 'plein'));
    fakeTimers();
    const connection = connect(hub.origin);
    await eventually(() => hub.peers.length === 1 && events.filter(([name]) => name === 'zone_disconnected').length === 1);
    expect(connection.snapshot.connected).toBe(false);
    for (const attempt of [2, 3]) {
      await vi.advanceTimersByTimeAsync(1_000);
      await eventually(() => hub.peers.length === attempt && events.filter(([name]) => name === 'zone_disconnected').length === attempt);
    }
    expect(events.filter(([name]) => name === 'zone_disconnected')[0]).toEqual(['zone_disconnected', { zoneId: 'zone 1', code: 1011 }]);
  });

  it('does not reconnect after a requested close', async () => {
    hub = await startHub();
    fakeTimers();
    const connection = connect(hub.origin);
    await eventually(() => connection.snapshot.connected);
    connection.disconnect();
    await eventually(() => hub.peers[0].closed !== undefined && !connection.snapshot.connected);
    expect(hub.peers[0].closed).toEqual({ code: 1000, reason: 'user disconnect' });
    await vi.advanceTimersByTimeAsync(120_000);
    expect(hub.peers).toHaveLength(1);
  });
});

describe('messages', () => {
  it('measures latency and clock offset from the clock answer', async () => {
    hub = await startHub((socket) => socket.send(JSON.stringify({ type: 'clock_sync_response', clientTime: 1000, serverTime: 5000 })));
    const connection = connect(hub.origin, { now: () => 1200 });
    await eventually(() => connection.snapshot.latency !== null);
    expect(connection.snapshot.latency).toBe(200);
    expect(connection.snapshot.clockOffset).toBe(3900);
  });

  it('applies zone state messages in order and ignores the rest', async () => {
    const messages = [
      JSON.stringify({ type: 'volume', volume: 0.3 }),
      JSON.stringify({ type: 'state', state: { isPlaying: false, volume: 0.5, currentTrackId: 1, name: 'Bar' } }),
      JSON.stringify({ type: 'track_change', trackId: 7, index: 3 }),
      JSON.stringify({ type: 'play_pause', isPlaying: true }),
      'pas du json',
      JSON.stringify({ type: 'inconnu', volume: 0 }),
      JSON.stringify({ type: 'mood_arc_assigned', playlistId: 'p-1', energyCurve: [1, 2], genres: ['jazz'], zoneFunction: 'bar' }),
      JSON.stringify({ type: 'volume', volume: 0.8 }),
    ];
    hub = await startHub((socket) => messages.forEach((m) => socket.send(m)));
    const snapshots: unknown[] = [];
    const connection = connect(hub.origin, { now: () => 42, onChange: (s) => snapshots.push(s.zoneState) });
    await eventually(() => connection.snapshot.zoneState?.volume === 0.8);
    expect(connection.snapshot.zoneState).toEqual({
      isPlaying: true,
      volume: 0.8,
      currentTrackId: 7,
      currentTrackIndex: 3,
      name: 'Bar',
      playlistId: 'p-1',
      moodArc: { energyCurve: [1, 2], genres: ['jazz'], zoneFunction: 'bar', assignedAt: 42 },
    });
    expect(snapshots[1]).toEqual({ volume: 0.3 });
    expect(console.warn).toHaveBeenCalledWith('[useZoneSocket] parse error', expect.any(SyntaxError));
  });

  it('sends commands only while open', async () => {
    hub = await startHub();
    const connection = connect(hub.origin);
    expect(connection.sendCommand({ type: 'play' })).toBe(false);
    expect(console.warn).toHaveBeenCalledWith('[useZoneSocket] sendCommand: not connected');
    await eventually(() => connection.snapshot.connected);

    expect(connection.sendCommand({ type: 'volume', volume: 0.4 })).toBe(true);
    await eventually(() => hub.peers[0].received.length === 2);
    expect(JSON.parse(hub.peers[0].received[1])).toEqual({ type: 'volume', volume: 0.4 });
    expect(events).toContainEqual(['zone_command_sent', { zoneId: 'zone 1', type: 'volume' }]);
  });

  it('records device records for a known shop', async () => {
    hub = await startHub();
    const track = vi.fn();
    const connection = connect(hub.origin, {
      salonId: 'salon-1',
      businessProfileId: 'bp-1',
      usage: { track },
      deviceFingerprint: async () => 'fp-1',
    });
    await eventually(() => track.mock.calls.length === 1);
    hub.peers[0].socket.close(4001, 'bye');
    await eventually(() => track.mock.calls.length === 2);
    connection.disconnect();
    const identity = { salonId: 'salon-1', businessProfileId: 'bp-1', zoneId: 'zone 1', deviceFingerprint: 'fp-1' };
    expect(track.mock.calls).toEqual([
      ['device_connected', { ...identity, metadata: { deviceType: 'web', deviceName: 'browser' } }],
      ['device_disconnected', { ...identity, metadata: { deviceType: 'web', closeCode: 4001 } }],
    ]);
  });
});
