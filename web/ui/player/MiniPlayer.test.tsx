// The mini-player of the mobile layout, in the whole application on a phone-sized screen.
import { screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { reloadLikedTracks } from '../../core/player/likedTracks';
import { usePlayerStore } from '../../core/stores/playerStore';
import { useUIStore } from '../../core/stores/uiStore';
import { TRACKS } from '../../core/tracks';
import { usePhoneLayout } from '../../test/mediaQueries';
import { renderApp } from '../shell/testing';

vi.setConfig({ testTimeout: 20_000 });

const track = TRACKS[3];
let vibrations: (number | number[])[];

beforeEach(() => {
  vi.spyOn(console, 'error').mockImplementation(() => {});
  usePhoneLayout();
  vibrations = [];
  Object.defineProperty(navigator, 'vibrate', {
    configurable: true,
    value: (pattern: number | number[]) => {
      vibrations.push(pattern);
      return true;
    },
  });
  reloadLikedTracks();
});

afterEach(() => {
  Reflect.deleteProperty(navigator, 'vibrate');
  useUIStore.getState().resetUIStore();
  usePlayerStore.getState().resetPlayerStore();
});

async function miniPlayer(fields: { currentTime?: number; duration?: number } = {}) {
  usePlayerStore.setState({ currentTrack: track, playlist: [track], currentTrackIndex: 0, ...fields });
  renderApp('/');
  return within(await screen.findByRole('region', { name: 'Lecteur audio' }));
}

describe('MiniPlayer', () => {
  it('replaces the wide bar and opens the full screen with the selection signal', async () => {
    const mini = await miniPlayer();
    expect(mini.queryByRole('button', { name: /^Lire :/ })).not.toBeInTheDocument();
    expect(mini.queryByRole('slider', { name: 'Volume' })).not.toBeInTheDocument();
    await userEvent.setup().click(mini.getByRole('button', { name: `Plein écran — ${track.title}` }));
    expect(useUIStore.getState().isFullscreen).toBe(true);
    expect(vibrations).toEqual([5]);
  });

  it.each(['{Enter}', ' '])('the keyboard (%s) opens the full screen too', async (key) => {
    const mini = await miniPlayer();
    const user = userEvent.setup();
    mini.getByRole('button', { name: `Plein écran — ${track.title}` }).focus();
    await user.keyboard(key);
    expect(useUIStore.getState().isFullscreen).toBe(true);
  });

  it('like and play act in place, each with its own signal, without opening the full screen', async () => {
    const mini = await miniPlayer();
    const user = userEvent.setup();
    await user.click(mini.getByRole('button', { name: 'Ajouter aux favoris' }));
    expect(mini.getByRole('button', { name: 'Retirer des favoris' })).toHaveAttribute('aria-pressed', 'true');
    await user.click(mini.getByRole('button', { name: 'Lecture' }));
    expect(usePlayerStore.getState().isPlaying).toBe(true);
    expect(mini.getByRole('button', { name: 'Pause' })).toBeInTheDocument();
    expect(vibrations).toEqual([[10, 30, 10], 8]);
    expect(useUIStore.getState().isFullscreen).toBe(false);
  });

  it.each([
    ['half-way through a 90 s track', { currentTime: 45, duration: 90 }, 'scaleX(0.5)'],
    ['at the end', { currentTime: 90, duration: 90 }, 'scaleX(1)'],
  ])('draws the progress line %s', async (_label, fields, transform) => {
    await miniPlayer(fields);
    expect(screen.getByTestId('mini-player-progress')).toHaveStyle({ transform });
  });
});
