import { act, fireEvent, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { usePlayerStore } from '../../core/stores/playerStore';
import { useUIStore } from '../../core/stores/uiStore';
import { TRACKS } from '../../core/tracks';
import { renderApp } from '../shell/testing';
import { neighbourIndex } from './NowPlayingMount';

vi.setConfig({ testTimeout: 20_000 });

const list = [TRACKS[0], TRACKS[1], TRACKS[2]].map((track) => ({ ...track, cover: '' }));

const LOAD = { timeout: 8000 };

beforeEach(() => {
  // The sidebar's first hint stays out of the way.
  localStorage.setItem('calmeria:hint-create', 'true');
  vi.spyOn(HTMLCanvasElement.prototype, 'getContext').mockReturnValue(null);
  // The provenance request has no service to reach in tests.
  vi.spyOn(globalThis, 'fetch').mockRejectedValue(new TypeError('offline'));
  vi.spyOn(console, 'warn').mockImplementation(() => {});
  act(() =>
    usePlayerStore.setState({
      playlist: list,
      currentTrack: list[1],
      currentTrackIndex: 1,
      isPlaying: false,
      currentTime: 30,
      duration: 90,
    }),
  );
});

afterEach(() => {
  act(() => {
    useUIStore.getState().resetUIStore();
    usePlayerStore.getState().resetPlayerStore();
  });
});

describe('neighbourIndex', () => {
  it.each([
    { index: 0, length: 3, direction: -1, expected: 0 },
    { index: 1, length: 3, direction: -1, expected: 0 },
    { index: 1, length: 3, direction: 1, expected: 2 },
    { index: 2, length: 3, direction: 1, expected: 2 },
    { index: 0, length: 0, direction: 1, expected: 0 },
  ] as const)('from $index of $length, direction $direction: $expected', ({ index, length, direction, expected }) => {
    expect(neighbourIndex(index, length, direction)).toBe(expected);
  });
});

describe('the full screen in the shell', () => {
  it('opens from the interface store, follows the player and closes with Escape', async () => {
    renderApp('/');
    await screen.findByRole('navigation', { name: 'Navigation principale' });
    expect(screen.queryByRole('dialog', { name: /Lecture en cours/ })).toBeNull();

    act(() => useUIStore.getState().openFullscreen());
    const dialog = await screen.findByRole('dialog', { name: `Lecture en cours : ${list[1].title}` }, LOAD);
    expect(screen.getByRole('slider', { name: 'Position de lecture' })).toHaveAttribute('aria-valuetext', '0:30 sur 1:30');

    // Next and previous move by list index, and stop at the ends.
    fireEvent.click(screen.getByRole('button', { name: 'Suivant' }));
    await screen.findByRole('dialog', { name: `Lecture en cours : ${list[2].title}` });
    fireEvent.click(screen.getByRole('button', { name: 'Suivant' }));
    expect(usePlayerStore.getState().currentTrackIndex).toBe(2);

    // Seeking sets the player's position (a new track starts at 0:00; 30 s into it, back 5 s).
    act(() => usePlayerStore.getState().setCurrentTime(30));
    fireEvent.keyDown(window, { key: 'ArrowLeft' });
    expect(usePlayerStore.getState().currentTime).toBe(25);

    fireEvent.click(screen.getByRole('button', { name: 'Lecture' }));
    expect(usePlayerStore.getState().isPlaying).toBe(true);

    fireEvent.keyDown(window, { key: 'Escape' });
    expect(useUIStore.getState().isFullscreen).toBe(false);
    await waitFor(() => expect(dialog).not.toBeInTheDocument());
  });

  it('hands over to the queue drawer', async () => {
    renderApp('/');
    act(() => useUIStore.getState().openFullscreen());
    fireEvent.click(await screen.findByRole('button', { name: 'Ouvrir la file de lecture' }, LOAD));
    expect(useUIStore.getState()).toMatchObject({ isQueueOpen: true, isFullscreen: false });
  });
});
