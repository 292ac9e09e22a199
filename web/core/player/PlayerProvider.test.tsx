import { act, render, renderHook } from '@testing-library/react';
import type { ReactNode } from 'react';
import { SettingsProvider } from '../settings/SettingsProvider';
import { TRACKS } from '../tracks';
import { reloadHistory } from './history';
import { reloadLikedTracks } from './likedTracks';
import { PLAYER_DEFAULTS, usePlayerStore } from '../stores/playerStore';
import { PlayerProvider, usePlayer, usePlayerActions, usePlayerState } from './PlayerProvider';
import { LOCAL_PLAYER_PORTS, type PlayerPorts } from './playerPorts';

const calls: [string, unknown][] = [];
const offline = (procedure: string) => (input: unknown) => {
  calls.push([procedure, input]);
  return Promise.reject(new Error('hors ligne'));
};
const ports: PlayerPorts = {
  ...LOCAL_PLAYER_PORTS,
  service: { recordEvent: offline('recordEvent'), getSmartNext: offline('getSmartNext') },
};

function wrapper({ children }: { children: ReactNode }) {
  return (
    <SettingsProvider>
      <PlayerProvider ports={ports} controllerDeps={{ mediaControls: null }}>
        {children}
      </PlayerProvider>
    </SettingsProvider>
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

  it('asks the service given in its ports for a smart pick when smart mode starts', async () => {
    const { result } = renderHook(() => usePlayer(), { wrapper });
    act(() => result.current.playTrack(TRACKS[0], null));
    act(() => result.current.cycleMode());
    act(() => result.current.cycleMode());
    expect(calls.map(([procedure]) => procedure)).toContain('getSmartNext');
  });
});
