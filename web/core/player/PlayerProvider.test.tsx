import { act, render, renderHook } from '@testing-library/react';
import type { ReactNode } from 'react';
import { RpcProvider } from '../../account/RpcProvider';
import type { RpcClient } from '../../account/rpcClient';
import { SettingsProvider } from '../settings/SettingsProvider';
import { TRACKS } from '../tracks';
import { reloadHistory } from './history';
import { reloadLikedTracks } from './likedTracks';
import { PLAYER_DEFAULTS, usePlayerStore } from '../stores/playerStore';
import { PlayerProvider, usePlayer, usePlayerActions, usePlayerState } from './PlayerProvider';

const calls: [string, unknown][] = [];
const rpc: RpcClient = {
  query: () => Promise.reject(new Error('hors ligne')),
  mutate: ((path: string, input: unknown) => {
    calls.push([path, input]);
    return Promise.reject(new Error('hors ligne'));
  }) as RpcClient['mutate'],
};

function wrapper({ children }: { children: ReactNode }) {
  return (
    <RpcProvider client={rpc}>
      <SettingsProvider>
        <PlayerProvider controllerDeps={{ mediaControls: null }}>{children}</PlayerProvider>
      </SettingsProvider>
    </RpcProvider>
  );
}

beforeEach(() => {
  calls.length = 0;
  usePlayerStore.setState({ ...PLAYER_DEFAULTS });
  reloadHistory();
  reloadLikedTracks();
});

describe('PlayerProvider', () => {
  it.each([
    ['usePlayerState', () => usePlayerState()],
    ['usePlayerActions', () => usePlayerActions()],
    ['usePlayer', () => usePlayer()],
  ])('%s fails outside its provider', (name, hook) => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    function Probe() {
      hook();
      return null;
    }
    expect(() => render(<Probe />)).toThrow(`${name} must be inside PlayerProvider`);
  });

  it('starts a list with playTrack, logs the history and shows the recently played tracks', () => {
    const { result } = renderHook(() => usePlayer(), { wrapper });
    const [a, b, c] = TRACKS;
    act(() => result.current.playTrack(b, [a, b, c], 1));
    act(() => result.current.playTrack(a, [a, b, c], 0));
    expect(result.current.currentTrack?.id).toBe(a.id);
    expect(result.current.isPlaying).toBe(true);
    expect(result.current.history.map((e) => e.trackId)).toEqual([a.id, b.id]);
    expect(result.current.recentlyPlayed.map((t) => t.id)).toEqual([a.id, b.id]);
  });

  it('keeps the queue, the modes with their defaults and the likes', () => {
    const { result } = renderHook(() => usePlayer(), { wrapper });
    const [a, b] = TRACKS;
    act(() => result.current.addToQueue(a));
    act(() => result.current.addToQueue(b));
    expect(result.current.queue.map((t) => t.id)).toEqual([b.id, a.id]);
    act(() => result.current.removeFromQueue(b.id));
    expect(result.current.queue.map((t) => t.id)).toEqual([a.id]);
    act(() => result.current.clearQueue());
    expect(result.current.queue).toEqual([]);
    expect([result.current.playMode, result.current.repeatMode]).toEqual(['sequential', 'off']);
    act(() => result.current.cycleMode());
    expect(result.current.playMode).toBe('shuffle');
    act(() => result.current.toggleLike(a.id));
    expect(result.current.isLiked(a.id)).toBe(true);
  });

  it('asks the service for a smart pick through the RPC client when smart mode starts', async () => {
    const { result } = renderHook(() => usePlayer(), { wrapper });
    act(() => result.current.playTrack(TRACKS[0], null));
    act(() => result.current.cycleMode());
    act(() => result.current.cycleMode());
    expect(calls.map(([path]) => path)).toContain('engine.getSmartNext');
  });
});
