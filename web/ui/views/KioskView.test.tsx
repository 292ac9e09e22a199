import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { usePlayerStore } from '../../core/stores/playerStore';
import { useUIStore } from '../../core/stores/uiStore';
import { genreName, gradientForName, TRACKS, type Track } from '../../core/tracks';
import { renderApp } from '../shell/testing';
import { KioskScreen } from './KioskView';

vi.setConfig({ testTimeout: 20_000 });

const TRAY_TOGGLE = 'calmeria:tray-toggle-playback';
const [jazz, lounge] = TRACKS;

// jsdom has no screen wake lock: a stand-in with the platform's shape.
class FakeSentinel extends EventTarget {
  release = vi.fn(async () => {
    this.dispatchEvent(new Event('release'));
  });
}

function installWakeLock() {
  const sentinels: FakeSentinel[] = [];
  const request = vi.fn(async () => {
    const sentinel = new FakeSentinel();
    sentinels.push(sentinel);
    return sentinel;
  });
  Object.defineProperty(navigator, 'wakeLock', { value: { request }, configurable: true });
  return { request, sentinels };
}

function location() {
  return screen.getByTestId('location').textContent;
}

afterEach(() => {
  Reflect.deleteProperty(navigator, 'wakeLock');
  useUIStore.getState().resetUIStore();
  usePlayerStore.getState().resetPlayerStore();
});

describe('KioskView in the shell', () => {
  it('is empty without a track and shows the track once playback starts', async () => {
    renderApp('/kiosk');
    expect(await screen.findByText('Aucune ambiance en cours')).toBeInTheDocument();
    expect(document.querySelector('.kiosk-empty')).not.toBeNull();

    act(() => usePlayerStore.getState().playTrack(jazz, [jazz, lounge], 0));
    expect(screen.getByRole('heading', { name: jazz.title })).toBeInTheDocument();
    expect(screen.getByText(`${jazz.bpm} BPM • ${genreName(jazz.genre)}`)).toBeInTheDocument();
    expect(screen.getByText('Calmeria · Sans SACEM')).toBeInTheDocument();
    expect(screen.queryByText('Aucune ambiance en cours')).not.toBeInTheDocument();
  });

  it('follows the tray: its toggle shows the bars, the next one removes them', async () => {
    act(() => usePlayerStore.setState({ currentTrack: jazz, playlist: [jazz], currentTrackIndex: 0, isPlaying: false }));
    renderApp('/kiosk');
    await screen.findByRole('heading', { name: jazz.title });
    expect(screen.queryByTestId('kiosk-bars')).not.toBeInTheDocument();

    act(() => window.dispatchEvent(new Event(TRAY_TOGGLE)));
    expect(screen.getByTestId('kiosk-bars')).toBeInTheDocument();
    act(() => window.dispatchEvent(new Event(TRAY_TOGGLE)));
    expect(screen.queryByTestId('kiosk-bars')).not.toBeInTheDocument();
  });

  it.each([
    ['the exit button', async () => userEvent.click(screen.getByRole('button', { name: 'Quitter le mode TV' }))],
    ['k', async () => void fireEvent.keyDown(window, { key: 'k' })],
    ['Escape', async () => void fireEvent.keyDown(window, { key: 'Escape' })],
  ])('%s leaves for / with the music playing and releases the wake lock', async (_label, leave) => {
    const wakeLock = installWakeLock();
    renderApp('/kiosk');
    // Started once the player is up, as a listener does (the player's first show stops a stored play state).
    await waitFor(() => expect(screen.getByTestId('player-host')).toBeInTheDocument());
    act(() => usePlayerStore.getState().playTrack(jazz, [jazz], 0));
    await screen.findByRole('heading', { name: jazz.title });
    await waitFor(() => expect(wakeLock.request).toHaveBeenCalledWith('screen'));
    expect(screen.getByTestId('player-host')).not.toBeVisible();

    await act(leave);
    await waitFor(() => expect(location()).toBe('/'));
    expect(wakeLock.sentinels).toHaveLength(1);
    expect(wakeLock.sentinels[0].release).toHaveBeenCalledTimes(1);
    expect(usePlayerStore.getState().isPlaying).toBe(true);
    expect(usePlayerStore.getState().currentTrack?.id).toBe(jazz.id);
    expect(screen.getByTestId('player-host')).toBeVisible();
  });
});

describe('KioskScreen backdrop', () => {
  const withCover = (cover: string): Track => ({ ...jazz, cover });

  it.each([
    ['no cover', withCover(''), null],
    ['a cover key', withCover('jazz'), '/covers/jazz.jpg'],
    ['a cover address', withCover('/media/jazz.jpg'), '/media/jazz.jpg'],
    // The default build asks no image host.
    ['a cover on a web host', withCover('https://img.example/jazz.jpg'), null],
  ])('with %s', (_label, track, backdrop) => {
    const { container } = render(<KioskScreen track={track} isPlaying onExit={() => {}} />);
    const image = container.querySelector('img.kiosk__backdrop');
    const screenElement = container.querySelector('.kiosk') as HTMLElement;
    if (backdrop === null) {
      expect(image).toBeNull();
      expect(screenElement.style.background).toBe(gradientForName(track.title));
    } else {
      expect(image).toHaveAttribute('src', backdrop);
      expect(screenElement.style.background).toBe('');
    }
  });

  it('falls back to the title gradient when the cover cannot be loaded', () => {
    const track = withCover('/media/missing.jpg');
    const { container } = render(<KioskScreen track={track} isPlaying={false} onExit={() => {}} />);
    fireEvent.error(container.querySelector('img.kiosk__backdrop') as HTMLImageElement);
    expect(container.querySelector('img.kiosk__backdrop')).toBeNull();
    expect((container.querySelector('.kiosk') as HTMLElement).style.background).toBe(gradientForName(track.title));
  });
});
