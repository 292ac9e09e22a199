import { screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useBusinessProfile } from '../../core/business/businessProfile';
import { getLikedPlaylistIds, reloadLikedPlaylists } from '../../core/playlists/likedPlaylists';
import { recommendPlaylists } from '../../core/playlists/recommendPlaylists';
import { getUserPlaylists, reloadUserPlaylists } from '../../core/playlists/userPlaylists';
import { useUIStore } from '../../core/stores/uiStore';
import { EMPTY_LIBRARY, type SidebarLibrary } from './libraryPort';
import { reorderedIds } from './sidebarReorder';
import { renderApp } from './testing';

vi.setConfig({ testTimeout: 20_000 });

afterEach(() => useUIStore.getState().resetUIStore());

function withBusiness(type: string) {
  useBusinessProfile.getState().setBusinessType(type);
}

function library(overrides: Partial<SidebarLibrary> = {}): SidebarLibrary {
  return { ...EMPTY_LIBRARY, createPlaylist: vi.fn(), reorderPlaylists: vi.fn(), likePlaylist: vi.fn(), ...overrides };
}

describe('sidebar suggestions', () => {
  beforeEach(() => {
    localStorage.clear();
    reloadLikedPlaylists();
    reloadUserPlaylists();
    useBusinessProfile.getState().reset();
  });

  it("falls back to the settings' business type while the profile has none", async () => {
    localStorage.setItem('calmeria:settings', JSON.stringify({ business: { type: 'office' } }));
    const { unmount } = renderApp('/');
    await screen.findByRole('navigation', { name: 'Navigation principale' });
    expect(screen.queryByText('BIBLIOTHÈQUE CALMERIA')).not.toBeInTheDocument();
    unmount();
    localStorage.setItem('calmeria:settings', JSON.stringify({ business: { type: 'spa' } }));
    renderApp('/');
    const [first] = recommendPlaylists('spa', [], []);
    expect(await screen.findByRole('button', { name: `Ajouter ${first.name} à votre bibliothèque` })).toBeInTheDocument();
  });

  it('leaves out the section for office', async () => {
    withBusiness('office');
    renderApp('/');
    await screen.findByRole('navigation', { name: 'Navigation principale' });
    expect(screen.queryByText('BIBLIOTHÈQUE CALMERIA')).not.toBeInTheDocument();
  });

  it('suggests the business type\'s playlists, and "+" likes one and takes it out of the list', async () => {
    withBusiness('cafe');
    const [first, second] = recommendPlaylists('cafe', [], []);
    renderApp('/');
    expect(await screen.findByText('BIBLIOTHÈQUE CALMERIA')).toBeInTheDocument();
    await userEvent.setup().click(screen.getByRole('button', { name: `Ajouter ${first.name} à votre bibliothèque` }));
    expect(getLikedPlaylistIds().has(first.id)).toBe(true);
    expect(screen.queryByRole('button', { name: `Ajouter ${first.name} à votre bibliothèque` })).not.toBeInTheDocument();
    expect(screen.getByRole('button', { name: `Ajouter ${second.name} à votre bibliothèque` })).toBeInTheDocument();
  });

  it('creates a playlist in the stored list from the inline form', async () => {
    renderApp('/');
    const user = userEvent.setup();
    await user.click(await screen.findByRole('button', { name: 'Créer ma 1ʳᵉ playlist' }));
    await user.type(screen.getByRole('textbox', { name: 'Nom de la nouvelle playlist' }), 'Happy hour{Enter}');
    expect(getUserPlaylists().map((p) => p.name)).toEqual(['Happy hour']);
    expect(await screen.findByRole('link', { name: /Happy hour/ })).toBeInTheDocument();
  });

  it('does not bring the first-playlist hint back once the first playlist is made from the empty state', async () => {
    renderApp('/');
    const user = userEvent.setup();
    expect(await screen.findByText('Créez votre première playlist personnalisée')).toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: 'Créer ma 1ʳᵉ playlist' }));
    await user.type(screen.getByRole('textbox', { name: 'Nom de la nouvelle playlist' }), 'Happy hour{Enter}');
    expect(await screen.findByRole('link', { name: /Happy hour/ })).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Créer une nouvelle playlist' })).toBeInTheDocument();
    expect(screen.queryByText('Créez votre première playlist personnalisée')).not.toBeInTheDocument();
  });
});

describe('VOS PLAYLISTS', () => {
  it('opens the inline form from the empty state, creates a trimmed name and closes', async () => {
    const lib = library();
    renderApp('/', { library: lib });
    const user = userEvent.setup();
    const empty = (await screen.findByText('Aucune playlist')).closest('.empty-state') as HTMLElement;
    expect(empty).toHaveAttribute('role', 'status');
    expect(within(empty).getByText('Créez votre première playlist ou explorez la bibliothèque Calmeria.')).toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: 'Créer ma 1ʳᵉ playlist' }));
    const field = screen.getByRole('textbox', { name: 'Nom de la nouvelle playlist' });
    expect(field).toHaveFocus();
    await user.click(screen.getByRole('button', { name: 'Créer la playlist' }));
    expect(lib.createPlaylist).not.toHaveBeenCalled();
    await user.type(field, '  Brunch du dimanche  {Enter}');
    expect(lib.createPlaylist).toHaveBeenCalledWith('Brunch du dimanche');
    expect(screen.queryByRole('textbox', { name: 'Nom de la nouvelle playlist' })).not.toBeInTheDocument();
  });

  it('closes the form with Escape and brings back the "+" button', async () => {
    renderApp('/', { library: library() });
    const user = userEvent.setup();
    await user.click(await screen.findByRole('button', { name: 'Créer une nouvelle playlist' }));
    expect(screen.queryByRole('button', { name: 'Créer une nouvelle playlist' })).not.toBeInTheDocument();
    await user.keyboard('{Escape}');
    expect(screen.queryByRole('textbox', { name: 'Nom de la nouvelle playlist' })).not.toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Créer une nouvelle playlist' })).toBeInTheDocument();
  });

  it('lists the user playlists with handles, and opening one makes it current', async () => {
    const playlists = [
      { id: 'pl-1', name: 'Matin', description: 'Ouverture' },
      { id: 'pl-2', name: 'Soir', description: '' },
    ];
    renderApp('/', { library: library({ userPlaylists: playlists, likedTrackCount: 3 }) });
    expect(await screen.findByRole('button', { name: 'Réordonner Matin' })).toBeInTheDocument();
    await userEvent.setup().click(screen.getByRole('link', { name: 'Soir' }));
    expect(useUIStore.getState().currentPlaylist?.id).toBe('pl-2');
    await waitFor(() => expect(screen.getByRole('link', { name: 'Soir' })).toHaveAttribute('aria-current', 'page'));
    expect(screen.getByRole('link', { name: 'Favoris — 3 titres' })).toBeInTheDocument();
  });

  it('shows no hint when the user already has playlists', async () => {
    renderApp('/', { library: library({ userPlaylists: [{ id: 'pl-1', name: 'Matin' }] }) });
    await screen.findByRole('button', { name: 'Créer une nouvelle playlist' });
    expect(screen.queryByText('Créez votre première playlist personnalisée')).not.toBeInTheDocument();
  });
});

describe('reorderedIds', () => {
  it.each([
    ['down', 'a', 'c', ['b', 'c', 'a', 'd']],
    ['up', 'd', 'b', ['a', 'd', 'b', 'c']],
    ['onto itself', 'b', 'b', null],
    ['outside the list', 'b', null, null],
    ['over an unknown row', 'b', 'z', null],
  ])('moves %s', (_label, active, over, expected) => {
    expect(reorderedIds(['a', 'b', 'c', 'd'], active as string, over as string | null)).toEqual(expected);
  });
});
