// The search bar in its place at the top of the home page, wired to the home page's choices.
import { screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { usePlayerStore } from '../../core/stores/playerStore';
import { useUIStore } from '../../core/stores/uiStore';
import { renderApp } from '../shell/testing';
import { reloadRecentSearches } from './recentSearches';

vi.setConfig({ testTimeout: 20_000 });

beforeEach(() => {
  localStorage.setItem('calmeria:ai-disclosure-acknowledged-v1', 'true');
  reloadRecentSearches();
});

afterEach(() => {
  useUIStore.getState().resetUIStore();
  usePlayerStore.getState().resetPlayerStore();
});

async function homeSearchField() {
  return screen.findByRole('textbox', { name: 'Rechercher' }, { timeout: 8000 });
}

describe('the home page search bar', () => {
  it('a track found from the keyboard plays alone, and the query goes into the address', async () => {
    renderApp('/');
    const user = userEvent.setup();
    await user.type(await homeSearchField(), 'velvet');
    await screen.findByRole('option', { name: /Velvet Hours/ });
    await user.keyboard('{ArrowDown}{Enter}');
    const { currentTrack, playlist } = usePlayerStore.getState();
    expect(currentTrack?.title).toBe('Velvet Hours');
    expect(playlist.map((track) => track.id)).toEqual([currentTrack?.id]);
    expect(screen.getByTestId('location')).toHaveTextContent('/?q=velvet');
  });

  it('a playlist opens its page and becomes current', async () => {
    renderApp('/');
    const user = userEvent.setup();
    await user.type(await homeSearchField(), 'zen wellness');
    await user.click(await screen.findByRole('option', { name: 'Zen Wellness' }));
    // The playlist page is fetched on first use: the address changes once it is there.
    await waitFor(() => expect(screen.getByTestId('location')).toHaveTextContent('/playlist/zen-wellness'), { timeout: 8000 });
    expect(useUIStore.getState().currentPlaylist?.id).toBe('zen-wellness');
  });

  it('opened with ?q=bossa, the field holds bossa', async () => {
    renderApp('/?q=bossa');
    expect(await homeSearchField()).toHaveValue('bossa');
  });
});
