import { act, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { MemoryRouter, useLocation } from '../router';
import { usePlayerStore } from '../../core/stores/playerStore';
import { useUIStore } from '../../core/stores/uiStore';
import { setUsageEventSink } from '../../core/usage/recorder';
import { GlobalShortcuts } from '../shell/GlobalShortcuts';
import { SearchModal, type SearchModalProps } from './SearchModal';
import { SearchLauncher } from './SearchLauncher';
import { SearchPalette, explorerPathForGenre } from './SearchPalette';

function renderModal(props: Partial<SearchModalProps> = {}) {
  const handlers = { onClose: vi.fn(), onPlayTrack: vi.fn(), onOpenPlaylist: vi.fn(), onOpenGenre: vi.fn() };
  const utils = render(<SearchModal open {...handlers} {...props} />);
  return { ...handlers, ...utils };
}

function highlighted(): string | null {
  return screen.queryByRole('option', { selected: true })?.textContent ?? null;
}

describe('SearchModal', () => {
  it('renders nothing while closed', () => {
    renderModal({ open: false });
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('is a modal dialog "Recherche" holding the focused field and the empty-query text', () => {
    renderModal();
    const dialog = screen.getByRole('dialog', { name: 'Recherche' });
    expect(dialog.closest('.search-overlay')).not.toBeNull();
    const field = within(dialog).getByRole('combobox');
    expect(field).toHaveFocus();
    expect(field).toHaveAttribute('placeholder', 'Rechercher tracks, playlists, genres...');
    expect(within(dialog).getByRole('search', { name: 'Recherche globale' })).toBeInTheDocument();
    expect(within(dialog).getByText('Tapez pour rechercher...')).toBeInTheDocument();
  });

  it('groups tracks, playlists and genres in that order', async () => {
    renderModal();
    await userEvent.setup().type(screen.getByRole('combobox'), 'zen');
    const groups = screen.getAllByRole('group').map((group) => group.querySelector('p')?.textContent);
    expect(groups).toEqual(['Tracks', 'Playlists', 'Genres']);
    expect(screen.getByRole('option', { name: '🎵 Zen Garden — Calmeria AI' })).toBeInTheDocument();
    expect(screen.getByRole('option', { name: '📀 Zen Wellness' })).toBeInTheDocument();
  });

  it('says when nothing matches', async () => {
    renderModal();
    await userEvent.setup().type(screen.getByRole('combobox'), 'qwxv');
    expect(screen.getByText('Aucun résultat pour "qwxv"')).toBeInTheDocument();
  });

  it('moves the highlight with the arrows, Home, End and Ctrl+N/J/P, never past either end', async () => {
    renderModal();
    const user = userEvent.setup();
    await user.type(screen.getByRole('combobox'), 'zen');
    const labels = screen.getAllByRole('option').map((option) => option.textContent);
    expect(labels.length).toBeGreaterThan(3);
    const last = labels.length - 1;
    const steps: [string, number][] = [
      ['{ArrowDown}', 1],
      ['{ArrowDown}', 2],
      ['{ArrowUp}', 1],
      ['{End}', last],
      ['{ArrowDown}', last],
      ['{Control>}p{/Control}', last - 1],
      ['{Home}', 0],
      ['{ArrowUp}', 0],
      ['{Control>}n{/Control}', 1],
      ['{Control>}j{/Control}', 2],
    ];
    expect(highlighted()).toBe(labels[0]);
    for (const [keys, expected] of steps) {
      await user.keyboard(keys);
      expect({ keys, highlighted: highlighted() }).toEqual({ keys, highlighted: labels[expected] });
    }
    const field = screen.getByRole('combobox');
    expect(field.getAttribute('aria-activedescendant')).toBe(screen.getByRole('option', { selected: true }).id);
  });

  it('Enter chooses the highlighted item, then closes', async () => {
    const { onPlayTrack, onOpenPlaylist, onClose } = renderModal();
    const user = userEvent.setup();
    await user.type(screen.getByRole('combobox'), 'zen');
    await user.keyboard('{Enter}');
    expect(onPlayTrack).toHaveBeenCalledWith(expect.objectContaining({ title: 'Zen Garden' }));
    expect(onClose).toHaveBeenCalledTimes(1);
    await user.keyboard('{ArrowDown}{Enter}');
    expect(onOpenPlaylist).toHaveBeenCalledWith(expect.objectContaining({ id: 'zen-wellness' }));
  });

  it('the pointer highlights the item under it; a click chooses it', async () => {
    const { onOpenGenre } = renderModal();
    const user = userEvent.setup();
    await user.type(screen.getByRole('combobox'), 'lounge');
    const genre = screen.getByRole('option', { name: '🎼 Lounge' });
    await user.hover(genre);
    expect(highlighted()).toBe('🎼 Lounge');
    await user.click(genre);
    expect(onOpenGenre).toHaveBeenCalledWith(expect.objectContaining({ id: 'lounge' }));
  });

  it('Escape and a click on the backdrop close it; a click inside does not', async () => {
    const { onClose } = renderModal();
    const user = userEvent.setup();
    await user.click(screen.getByText('Tapez pour rechercher...'));
    expect(onClose).not.toHaveBeenCalled();
    await user.keyboard('{Escape}');
    expect(onClose).toHaveBeenCalledTimes(1);
    onClose.mockClear();
    await user.pointer({ keys: '[MouseLeft]', target: document.querySelector('.search-overlay')! });
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it('finds the shop’s own playlists too', async () => {
    localStorage.setItem(
      'calmeria:user-playlists',
      JSON.stringify([{ id: 'pl-1', name: 'Soirée Tapas', description: '', trackIds: [1], createdAt: 1 }]),
    );
    const { reloadUserPlaylists } = await import('../../core/playlists/userPlaylists');
    reloadUserPlaylists();
    renderModal();
    await userEvent.setup().type(screen.getByRole('combobox'), 'tapas');
    expect(screen.getByRole('option', { name: '📀 Soirée Tapas' })).toBeInTheDocument();
    localStorage.clear();
    reloadUserPlaylists();
  });
});

describe('the palette in the shell', () => {
  function Where() {
    const location = useLocation();
    return <output data-testid="location">{location.pathname + location.search}</output>;
  }

  function mount() {
    render(
      <MemoryRouter initialEntries={['/']}>
        <GlobalShortcuts />
        <button type="button">Avant</button>
        <SearchLauncher />
        <SearchPalette />
        <Where />
      </MemoryRouter>,
    );
  }

  afterEach(() => {
    usePlayerStore.getState().resetPlayerStore();
    useUIStore.getState().resetUIStore();
  });

  it('Ctrl+K opens and closes it; Escape gives the focus back and forgets the query', async () => {
    mount();
    const user = userEvent.setup();
    const before = screen.getByRole('button', { name: 'Avant' });
    before.focus();
    await user.keyboard('{Control>}k{/Control}');
    // The palette is fetched the first time it opens.
    await user.type(await screen.findByRole('combobox'), 'jazz');
    await user.keyboard('{Escape}');
    expect(useUIStore.getState().searchOpen).toBe(false);
    expect(screen.queryByRole('dialog')).toBeNull();
    await waitFor(() => expect(before).toHaveFocus());
    await user.keyboard('{Control>}k{/Control}');
    expect(screen.getByRole('combobox')).toHaveValue('');
    await user.keyboard('{Control>}k{/Control}');
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('the navigation\'s "Rechercher" opens it', async () => {
    mount();
    await userEvent.setup().click(screen.getByRole('button', { name: 'Rechercher' }));
    expect(await screen.findByRole('dialog', { name: 'Recherche' })).toBeInTheDocument();
    expect(screen.getByRole('combobox')).toHaveFocus();
  });

  it('a track plays alone', async () => {
    mount();
    const user = userEvent.setup();
    act(() => useUIStore.getState().openSearch());
    await user.type(await screen.findByRole('combobox'), 'velvet');
    await user.keyboard('{Enter}');
    const player = usePlayerStore.getState();
    expect(player.currentTrack?.title).toBe('Velvet Hours');
    expect(player.playlist.map((track) => track.id)).toEqual([player.currentTrack?.id]);
    expect(useUIStore.getState().searchOpen).toBe(false);
  });

  it('a playlist becomes current, is recorded and opens its page', async () => {
    const events: [string, unknown][] = [];
    const stop = setUsageEventSink((name, properties) => events.push([name, properties]));
    mount();
    const user = userEvent.setup();
    act(() => useUIStore.getState().openSearch());
    await user.type(await screen.findByRole('combobox'), 'zen wellness');
    await user.click(screen.getByRole('option', { name: '📀 Zen Wellness' }));
    stop();
    expect(screen.getByTestId('location')).toHaveTextContent('/playlist/zen-wellness');
    expect(useUIStore.getState().currentPlaylist?.id).toBe('zen-wellness');
    expect(events).toContainEqual([
      'playlist_played',
      { playlistId: 'zen-wellness', name: 'Zen Wellness', trackCount: 3, source: 'manual' },
    ]);
  });

  it('the genre "Tout" opens the explorer on all', async () => {
    mount();
    const user = userEvent.setup();
    act(() => useUIStore.getState().openSearch());
    await user.type(await screen.findByRole('combobox'), 'tout');
    await user.click(screen.getByRole('option', { name: '🎼 Tout' }));
    expect(screen.getByTestId('location')).toHaveTextContent('/explorer?genre=all');
  });

  it('a genre without id goes by its name, encoded', () => {
    expect(explorerPathForGenre({ name: 'Jazz & Swing' })).toBe('/explorer?genre=Jazz%20%26%20Swing');
  });
});
