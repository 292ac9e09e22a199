import { act, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { App } from './App';
import { STORAGE_KEYS } from '../core/storage/keys';
import { useUIStore } from '../core/stores/uiStore';
import { usePlayerStore } from '../core/stores/playerStore';

afterEach(() => {
  useUIStore.getState().resetUIStore();
  usePlayerStore.getState().resetPlayerStore();
});

describe('App', () => {
  it('renders the French welcome page with the notice area', () => {
    render(<App />);
    expect(screen.getByRole('heading', { level: 1, name: 'Calmeria' })).toBeInTheDocument();
    expect(screen.getByRole('heading', { name: 'Playlists à la une' })).toBeInTheDocument();
    expect(screen.getByRole('region', { name: /Notifications/ })).toBeInTheDocument();
  });

  it('opens the menu and remembers the playlist last opened through the interface store', async () => {
    const user = userEvent.setup();
    render(<App />);
    await user.click(screen.getByRole('button', { name: 'Ouvrir le menu' }));
    expect(screen.getByRole('navigation', { name: 'Menu principal' })).toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: /Zen Wellness/ }));
    expect(screen.getByText('Dernière playlist ouverte : Zen Wellness')).toBeInTheDocument();
    expect(JSON.parse(localStorage.getItem('calmeria:ui')!).state.currentPlaylist.id).toBe('zen-wellness');
  });

  it.each([
    ['not JSON', '{"a":'],
    ['null', 'null'],
    ['the wrong type', '[[[[1]]]]'],
    ['huge', JSON.stringify({ state: { currentPlaylist: { id: 'x'.repeat(100_000) } }, version: 0 })],
    ['a number', '-1e999'],
  ])('starts with every storage key holding garbage (%s)', (_label, raw) => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    for (const key of Object.values(STORAGE_KEYS)) localStorage.setItem(key, raw);
    act(() => {
      void useUIStore.persist.rehydrate();
      void usePlayerStore.persist.rehydrate();
    });
    render(<App />);
    expect(screen.getByRole('heading', { level: 1, name: 'Calmeria' })).toBeInTheDocument();
    expect(screen.getByText('Aucune playlist ouverte')).toBeInTheDocument();
    expect(usePlayerStore.getState()).toMatchObject({ currentTrack: null, playlist: [], volume: 0.7 });
  });
});
