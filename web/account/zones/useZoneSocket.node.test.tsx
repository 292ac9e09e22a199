import { act, renderHook, waitFor } from '@testing-library/react';
import WebSocket from 'ws';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { setAccessTokenReader } from '../auth/accessToken';
import { startHub, type Hub } from '../rpc/testPeers.node';
import { useZoneSocket } from './useZoneSocket';
import type { ZoneSocketLike } from './zoneConnection';

const createSocket = (url: string) => new WebSocket(url) as unknown as ZoneSocketLike;

let hub: Hub;
afterEach(() => hub?.close());

describe('useZoneSocket', () => {
  it('connects with the session token, exposes the zone state and closes with "unmount"', async () => {
    hub = await startHub((socket) => socket.send(JSON.stringify({ type: 'play_pause', isPlaying: true })));
    const restore = setAccessTokenReader(() => 'jeton-session');
    try {
      const { result, unmount } = renderHook(() => useZoneSocket({ zoneId: 'z-1', origin: hub.origin, createSocket }));
      await waitFor(() => expect(result.current.connected).toBe(true));
      await waitFor(() => expect(result.current.zoneState).toEqual({ isPlaying: true }));
      expect(hub.peers[0].url).toBe('/api/zones/z-1/ws?token=jeton-session');

      let sent = false;
      act(() => {
        sent = result.current.sendCommand({ type: 'pause' });
      });
      expect(sent).toBe(true);

      unmount();
      await waitFor(() => expect(hub.peers[0].closed).toEqual({ code: 1000, reason: 'unmount' }));
    } finally {
      restore();
    }
  });

  it('stays disconnected without a session', async () => {
    hub = await startHub();
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const { result } = renderHook(() => useZoneSocket({ zoneId: 'z-1', origin: hub.origin, createSocket }));
    await new Promise((resolve) => setTimeout(resolve, 50));
    expect(result.current).toMatchObject({ connected: false, latency: null, clockOffset: 0, zoneState: null });
    expect(result.current.sendCommand({ type: 'play' })).toBe(false);
    expect(warn).toHaveBeenCalledWith('[useZoneSocket] sendCommand: not connected');
    expect(hub.peers).toHaveLength(0);
  });
});
