import { screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { reloadLikedTracks } from '../../core/player/likedTracks';
import { reloadLikedPlaylists } from '../../core/playlists/likedPlaylists';
import { reloadUserPlaylists, userPlaylistActions } from '../../core/playlists/userPlaylists';
import { usePlayerStore } from '../../core/stores/playerStore';
import { useUIStore } from '../../core/stores/uiStore';
import { renderApp } from '../shell/testing';

vi.setConfig({ testTimeout: 20_000 });

beforeEach(() => {
  localStorage.clear();
  useUIStore.getState().resetUIStore();
  usePlayerStore.getState().resetPlayerStore();
  reloadUserPlaylists();
  reloadLikedPlaylists();
  reloadLikedTracks();
});

afterEach(() => {
  vi.useRealTimers();
  usePlayerStore.getState().resetPlayerStore();
});

const played = () => {
  const { currentTrack, playlist, currentTrackIndex } = usePlayerStore.getState();
  return { trackId: currentTrack?.id, list: playlist.map((t) => t.id), index: currentTrackIndex };
};
const location = () => screen.getByTestId('location').textContent;
/** The page itself, without the sidebar and the player bar. */
const page = () => within(screen.getByRole('main'));
const findHeading = (name: string | RegExp) => screen.findByRole('heading', { level: 1, name }, { timeout: 8000 });

describe('ExplorerView', () => {
  it('lists the tracks of a genre named in any case, plays one alone and likes another', async () => {
    const user = userEvent.setup();
    renderApp('/explorer?genre=LOUNGE');
    await findHeading('Genre : LOUNGE');
    expect(screen.getByText('2 tracks')).toBeInTheDocument();
    await user.click(page().getByRole('button', { name: /^Grand Hotel/ }));
    expect(played()).toEqual({ trackId: 7, list: [7], index: 0 });

    const like = screen.getByRole('button', { name: 'Ajouter Dîner aux Chandelles aux favoris' });
    expect(like).toHaveAttribute('title', 'Ajouter aux favoris');
    await user.click(like);
    expect(screen.getByRole('button', { name: 'Retirer Dîner aux Chandelles des favoris' })).toHaveAttribute(
      'title',
      'Retirer des favoris',
    );

    await user.click(screen.getByRole('button', { name: '← Retour Explorer' }));
    expect(location()).toBe('/explorer');
  });

  it('shows an empty genre as zero tracks', async () => {
    renderApp('/explorer?genre=world');
    await findHeading('Genre : world');
    expect(screen.getByText('0 tracks')).toBeInTheDocument();
    expect(screen.queryAllByRole('button', { name: /favoris/ })).toHaveLength(0);
  });

  it('draws the shelves; in winter the seasonal shelf has its words and no card', async () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date('2026-12-15T12:00:00'));
    const user = userEvent.setup();
    renderApp('/explorer');
    const highlights = await screen.findByRole('region', { name: 'Highlights' }, { timeout: 8000 });
    expect(within(highlights).getByRole('heading', { name: 'À la une' })).toBeInTheDocument();
    expect(
      within(highlights)
        .getAllByRole('link')
        .map((a) => a.getAttribute('href')),
    ).toEqual([
      '/playlist/morning-coffee',
      '/playlist/soir-elegance',
      '/playlist/zen-wellness',
      '/playlist/modern-days',
      '/playlist/cocktail-time',
    ]);
    const weekly = within(screen.getByRole('region', { name: 'Sélections de la semaine' }));
    expect(weekly.getAllByRole('link', { name: /^(?!Tout afficher)/ })).toHaveLength(6);
    expect(weekly.getByRole('link', { name: 'Tout afficher' })).toHaveAttribute('href', '/playlists');

    const newest = screen.getByRole('region', { name: 'Nouveautés IA' });
    const newestCards = within(newest).getAllByRole('button');
    expect(newestCards).toHaveLength(11);
    expect(newestCards[0]).toHaveTextContent('The Trip');
    expect(within(newest).queryByRole('button', { name: /favoris/ })).toBeNull();

    const winter = screen.getByRole('region', { name: 'Sélection Hiver' });
    expect(within(winter).getByRole('heading', { name: 'Saisonnières — Hiver' })).toBeInTheDocument();
    expect(within(winter).getByText('Fêtes, raclette, soirées tardives')).toBeInTheDocument();
    expect(within(winter).queryAllByRole('button')).toHaveLength(0);

    expect(within(screen.getByRole('region', { name: 'Essentiels par genre' })).getAllByRole('link')).toHaveLength(9);
    await user.click(within(screen.getByRole('region', { name: 'Toutes les catégories' })).getByRole('link', { name: 'deep-house' }));
    await findHeading('Genre : deep-house');
    expect(location()).toBe('/explorer?genre=deep-house');
    expect(screen.getByText('1 tracks')).toBeInTheDocument();
  });

  it('plays a newest track alone', async () => {
    const user = userEvent.setup();
    renderApp('/explorer');
    const newest = await screen.findByRole('region', { name: 'Nouveautés IA' }, { timeout: 8000 });
    await user.click(within(newest).getByRole('button', { name: /Velvet Hours/ }));
    expect(played()).toEqual({ trackId: 10, list: [10], index: 0 });
  });
});

describe('BrowseView', () => {
  it('narrows by chip and text, plays within the filtered list, and says when nothing is left', async () => {
    const user = userEvent.setup();
    renderApp('/browse');
    await findHeading('Explorer');
    expect(screen.getByRole('button', { name: '🎵 Tout' })).toHaveClass('active');
    await user.click(screen.getByRole('button', { name: '🍸 Lounge' }));
    expect(screen.getByRole('button', { name: '🍸 Lounge' })).toHaveAttribute('aria-pressed', 'true');
    expect(location()).toBe('/browse?genre=lounge');
    await user.click(page().getByRole('button', { name: /Grand Hotel/ }));
    expect(played()).toEqual({ trackId: 7, list: [2, 7], index: 1 });
    expect(page().getByRole('button', { name: /Grand Hotel/ })).toHaveTextContent('72 BPM');

    await user.type(screen.getByPlaceholderText('Rechercher un morceau, un genre...'), 'disco');
    expect(screen.getByText('Aucun morceau trouvé')).toBeInTheDocument();
  });
});

describe('BrowsePlaylistsView', () => {
  it('reads its filters from the address and clears them all at once', async () => {
    const user = userEvent.setup();
    userPlaylistActions.create('Mon apéro', [9]);
    renderApp('/playlists?genre=deep-house&type=gym');
    await findHeading('Toutes les playlists');
    expect(screen.getByText('3 playlists · filtrées')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Deep house' })).toHaveAttribute('aria-pressed', 'true');
    expect(screen.getByRole('button', { name: 'Salle de sport' })).toHaveClass('is-active');
    expect(screen.queryByRole('heading', { name: 'Mes playlists' })).toBeNull();
    expect(screen.queryByRole('heading', { name: 'Catalogue' })).toBeNull();
    expect(screen.getByRole('button', { name: 'electronic' })).toBeInTheDocument();

    await user.click(screen.getByRole('button', { name: 'Effacer tous les filtres' }));
    expect(location()).toBe('/playlists');
    expect(screen.getByText('37 playlists')).toBeInTheDocument();
    expect(screen.getByRole('heading', { name: 'Mes playlists' })).toBeInTheDocument();
    expect(page().getByRole('link', { name: /Mon apéro/ })).toHaveTextContent('Playlist personnelle');
    expect(screen.getByRole('heading', { name: 'Catalogue' })).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Effacer tous les filtres' })).toBeNull();
  });

  it('toggles chips into the address and searches', async () => {
    const user = userEvent.setup();
    renderApp('/playlists');
    await findHeading('Toutes les playlists');
    expect(screen.getByText('36 playlists')).toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: 'Bureau' }));
    await user.click(screen.getByRole('button', { name: 'Pop' }));
    expect(location()).toBe('/playlists?type=office&mood=pop');
    expect(screen.getByText('2 playlists · filtrées')).toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: 'Bureau' }));
    expect(location()).toBe('/playlists?mood=pop');

    const search = screen.getByRole('searchbox', { name: 'Rechercher une playlist' });
    await user.type(search, 'créativité');
    expect(screen.getByText('1 playlist · filtrées')).toBeInTheDocument();
    expect(screen.getByRole('link', { name: /Creativity Boost/ })).toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: 'Effacer la recherche' }));
    expect(search).toHaveValue('');
    expect(location()).toBe('/playlists?mood=pop');
  });

  it('with no match, says so and resets', async () => {
    const user = userEvent.setup();
    renderApp('/playlists?type=gym&mood=jazz');
    await findHeading('Toutes les playlists');
    expect(screen.getByText('0 playlist · filtrées')).toBeInTheDocument();
    expect(screen.getByText('Aucune playlist ne correspond à vos filtres.')).toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: 'Réinitialiser' }));
    expect(location()).toBe('/playlists');
    expect(screen.queryByText('Aucune playlist ne correspond à vos filtres.')).toBeNull();
  });

  it('goes one step back', async () => {
    const user = userEvent.setup();
    renderApp('/explorer');
    await user.click(await screen.findByRole('link', { name: 'Tout afficher' }, { timeout: 8000 }));
    await findHeading('Toutes les playlists');
    await user.click(screen.getByRole('button', { name: 'Retour' }));
    await screen.findByRole('region', { name: 'Highlights' }, { timeout: 8000 });
    expect(location()).toBe('/explorer');
  });

  it('plays a card from its first track, and a click on the card opens it', async () => {
    const user = userEvent.setup();
    renderApp('/playlists?type=gym');
    await findHeading('Toutes les playlists');
    await user.click(screen.getByRole('button', { name: 'Lecture Movement' }));
    expect(played()).toEqual({ trackId: 8, list: [8, 9, 10], index: 0 });
    await user.click(screen.getByRole('link', { name: /Cardio Blast/ }));
    await findHeading('Cardio Blast');
    expect(location()).toBe('/playlist/gym-cardio');
  });
});
