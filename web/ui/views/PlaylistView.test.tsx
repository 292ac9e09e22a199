import { act, fireEvent, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useBusinessProfile } from '../../core/business/businessProfile';
import { applyComposerListing, resetComposedCatalogue } from '../../core/composed/composedCatalogue';
import { hostComposedTrack } from '../../core/composed/testing/composedFixtures';
import { reloadLikedTracks } from '../../core/player/likedTracks';
import { getLikedPlaylistIds, reloadLikedPlaylists } from '../../core/playlists/likedPlaylists';
import { getUserPlaylists, reloadUserPlaylists, userPlaylistActions } from '../../core/playlists/userPlaylists';
import { buildMoodArc } from '../../core/smartPlay';
import { usePlayerStore } from '../../core/stores/playerStore';
import { useUIStore } from '../../core/stores/uiStore';
import { TRACKS, getCuratedPlaylistById, tracksForIds } from '../../core/tracks';
import { setUsageEventSink } from '../../core/usage/recorder';
import { headerBackground } from '../playlist/PlaylistHeader';
import { renderApp } from '../shell/testing';

vi.setConfig({ testTimeout: 20_000 });

let usage: [string, Record<string, unknown>][] = [];
let stopUsage: () => void = () => {};

beforeEach(() => {
  useUIStore.getState().resetUIStore();
  usePlayerStore.getState().resetPlayerStore();
  reloadUserPlaylists();
  reloadLikedPlaylists();
  reloadLikedTracks();
  useBusinessProfile.getState().reset();
  usage = [];
  stopUsage = setUsageEventSink((name, properties) => usage.push([name, properties]));
});

afterEach(() => {
  stopUsage();
  useUIStore.getState().resetUIStore();
  usePlayerStore.getState().resetPlayerStore();
});

const played = () => {
  const { currentTrack, playlist, currentTrackIndex, isPlaying } = usePlayerStore.getState();
  return { trackId: currentTrack?.id, list: playlist.map((t) => t.id), index: currentTrackIndex, isPlaying };
};
const events = (name: string) => usage.filter(([n]) => n === name).map(([, p]) => p);

async function openPage(path: string) {
  renderApp(path);
  return screen.findByRole('heading', { level: 1 }, { timeout: 8000 });
}

describe('PlaylistView', () => {
  it('opened by address, shows a curated playlist and makes it the current one', async () => {
    const movement = getCuratedPlaylistById('movement')!;
    const heading = await openPage('/playlist/movement');
    expect(heading).toHaveTextContent('Movement');
    const header = heading.closest('.playlist-header') as HTMLElement;
    expect(within(header).getByText('PLAYLIST')).toBeInTheDocument();
    expect(within(header).getByText(movement.description)).toBeInTheDocument();
    expect(within(header).getByText('3 morceaux · 4 min')).toBeInTheDocument();
    expect(headerBackground(movement.color)).toBe(`linear-gradient(135deg, ${movement.color} 0%, var(--bg-main) 100%)`);
    await waitFor(() => expect(useUIStore.getState().currentPlaylist?.id).toBe('movement'));
    expect(screen.getAllByRole('button', { name: /^Lire / }).map((row) => row.getAttribute('aria-label'))).toEqual(
      tracksForIds(movement.trackIds).map((t) => `Lire ${t.title}`),
    );
  });

  it('opened by address, takes the highlight from the playlist that was current', async () => {
    const mine = userPlaylistActions.create('Apéro', [9]);
    useUIStore.getState().setCurrentPlaylist({ id: mine.id, name: mine.name });
    renderApp('/playlist/movement');
    await screen.findByRole('heading', { level: 1, name: 'Movement' }, { timeout: 8000 });
    const sidebar = document.querySelector('.sidebar') as HTMLElement;
    await waitFor(() => expect(within(sidebar).getByRole('link', { name: /Apéro/ })).not.toHaveAttribute('aria-current'));
    expect(sidebar.querySelectorAll('[aria-current="page"]').length).toBe(0);
  });

  it('leaves the page empty for an unknown id', async () => {
    renderApp('/playlist/nothing-here');
    await screen.findByRole('navigation', { name: 'Navigation principale' });
    await waitFor(() => expect(document.querySelector('#main .route-skeleton')).toBeNull());
    expect(document.querySelector('#main')?.textContent).toBe('');
    expect(useUIStore.getState().currentPlaylist).toBeNull();
  });

  it.each([
    ['a click', (row: HTMLElement) => fireEvent.click(row)],
    ['Enter', (row: HTMLElement) => fireEvent.keyDown(row, { key: 'Enter' })],
    ['Space', (row: HTMLElement) => fireEvent.keyDown(row, { key: ' ' })],
  ])('plays the track within the list at its position on %s', async (_label, activate) => {
    const ids = getCuratedPlaylistById('cafe-matin')!.trackIds;
    await openPage('/playlist/cafe-matin');
    const third = tracksForIds(ids)[2];
    act(() => activate(screen.getByRole('button', { name: `Lire ${third.title}` })));
    expect(played()).toEqual({ trackId: third.id, list: [...ids], index: 2, isPlaying: true });
  });

  it('a press of Space on a row does not also toggle playback', async () => {
    await openPage('/playlist/cafe-matin');
    const row = screen.getAllByRole('button', { name: /^Lire / })[1];
    row.focus();
    await userEvent.setup().keyboard(' ');
    expect(played()).toMatchObject({ index: 1, isPlaying: true });
  });

  it('the like cell toggles the like without playing the row', async () => {
    await openPage('/playlist/movement');
    const user = userEvent.setup();
    await user.click(screen.getByRole('button', { name: 'Ajouter Power Pulse aux favoris' }));
    expect(screen.getByRole('button', { name: 'Retirer Power Pulse des favoris' })).toHaveAttribute('aria-pressed', 'true');
    expect(played().trackId).toBeUndefined();
  });

  it('the play button plays the list from its first track and records playlist_played', async () => {
    await openPage('/playlist/movement');
    await userEvent.setup().click(screen.getByRole('button', { name: "Lecture — mode Lecture dans l'ordre" }));
    expect(played()).toEqual({ trackId: 8, list: [8, 9, 10], index: 0, isPlaying: true });
    expect(events('playlist_played')).toEqual([{ playlistId: 'movement', mode: 'sequential' }]);
  });

  it('choosing smart order on an empty user playlist plays the mood arc of the catalogue at once', async () => {
    useBusinessProfile.getState().setBusinessType('spa');
    const empty = userPlaylistActions.create('Vide');
    await openPage(`/playlist/${empty.id}`);
    const user = userEvent.setup();
    await user.click(screen.getByRole('button', { name: "Mode actuel : Lecture dans l'ordre. Changer de mode." }));
    const menu = screen.getByRole('menu');
    expect(within(menu).getByRole('menuitemradio', { name: /Lecture dans l'ordre/ })).toHaveAttribute('aria-checked', 'true');
    expect(within(menu).getByText('Découvrez la Lecture intelligente')).toBeInTheDocument();
    await user.click(within(menu).getByRole('menuitemradio', { name: /Lecture intelligente/ }));
    expect(screen.queryByRole('menu')).not.toBeInTheDocument();
    const arc = buildMoodArc(TRACKS, 'spa', 4);
    expect(played()).toEqual({ trackId: arc[0].id, list: arc.map((t) => t.id), index: 0, isPlaying: true });
    expect(events('smart_shuffle_used')).toEqual([{ playlistLength: arc.length, variant: 'mood_arc', businessType: 'spa' }]);
    expect(screen.getByRole('button', { name: 'Lecture — mode Lecture intelligente' })).toBeInTheDocument();
  });

  it('the sequential play button of an empty playlist does nothing', async () => {
    const empty = userPlaylistActions.create('Vide');
    await openPage(`/playlist/${empty.id}`);
    await userEvent.setup().click(screen.getByRole('button', { name: "Lecture — mode Lecture dans l'ordre" }));
    expect(played().trackId).toBeUndefined();
    expect(events('playlist_played')).toEqual([]);
  });

  it('a mouse press outside the play group closes the order menu', async () => {
    await openPage('/playlist/movement');
    const user = userEvent.setup();
    await user.click(screen.getByRole('button', { name: /^Mode actuel/ }));
    expect(screen.getByRole('menu')).toBeInTheDocument();
    await user.click(screen.getByRole('heading', { level: 1 }));
    expect(screen.queryByRole('menu')).not.toBeInTheDocument();
  });

  it('a user playlist is read live and shows no similar playlists', async () => {
    const mine = userPlaylistActions.create('Matinée', [1, 2]);
    await openPage(`/playlist/${mine.id}`);
    expect(document.querySelector('.playlist-recos')).toBeNull();
    act(() => userPlaylistActions.updateMeta(mine.id, { name: 'Matinée douce' }));
    expect(screen.getByRole('heading', { level: 1 })).toHaveTextContent('Matinée douce');
    expect(useUIStore.getState().currentPlaylist?.id).toBe(mine.id);
  });

  it('similar playlists open their page; their play button plays them', async () => {
    const scroll = vi.spyOn(window, 'scrollTo').mockImplementation(() => {});
    await openPage('/playlist/movement');
    const section = document.querySelector('.playlist-recos') as HTMLElement;
    expect(within(section).getByRole('heading', { name: 'Plus de EDM' })).toBeInTheDocument();
    expect(within(section).getByText('Recommandé pour vous selon les ambiances de cette playlist')).toBeInTheDocument();
    const user = userEvent.setup();
    await user.click(within(section).getByRole('button', { name: 'Lecture Cardio Blast' }));
    expect(played()).toMatchObject({ trackId: 8, list: [8, 9, 10, 6, 11], index: 0 });
    expect(screen.getByTestId('location')).toHaveTextContent('/playlist/movement');
    await user.click(within(section).getByRole('button', { name: 'Ouvrir la playlist Cardio Blast' }));
    expect(screen.getByTestId('location')).toHaveTextContent('/playlist/gym-cardio');
    expect(await screen.findByRole('heading', { level: 1, name: 'Cardio Blast' })).toBeInTheDocument();
    expect(scroll).toHaveBeenCalledWith({ top: 0, behavior: 'smooth' });
  });
});

describe('PlaylistView actions', () => {
  async function openMoreMenu(user: ReturnType<typeof userEvent.setup>) {
    await user.click(screen.getByRole('button', { name: "Plus d'options" }));
    return screen.getByRole('menu', { name: "Plus d'options" });
  }

  it("offers edit and delete only on the shop's own playlists, with a tooltip otherwise", async () => {
    await openPage('/playlist/movement');
    const menu = await openMoreMenu(userEvent.setup());
    for (const label of ['Modifier les informations', 'Supprimer la playlist']) {
      const item = within(menu).getByRole('menuitem', { name: label });
      expect(item).toBeDisabled();
      expect(item).toHaveAttribute('title', 'Disponible uniquement pour vos playlists personnelles');
    }
  });

  it('adds all five tracks to a playlist holding two of them: seven tracks, and the notice counts five', async () => {
    // Two of its four tracks are in Café du Matin (1, 5, 3, 7, 11).
    const target = userPlaylistActions.create('Boutique', [1, 3, 4, 6]);
    await openPage('/playlist/cafe-matin');
    const user = userEvent.setup();
    const menu = await openMoreMenu(user);
    await user.click(within(menu).getByRole('menuitem', { name: /Ajouter à la playlist/ }));
    await user.click(within(screen.getByRole('menu', { name: 'Ajouter à la playlist' })).getByRole('menuitem', { name: 'Boutique' }));
    const stored = getUserPlaylists().find((p) => p.id === target.id)!;
    expect(stored.trackIds).toEqual([1, 3, 4, 6, 5, 7, 11]);
    expect(await screen.findByText('5 morceaux ajoutés à "Boutique"')).toBeInTheDocument();
    expect(events('playlist_bulk_added')).toEqual([{ sourcePlaylistId: 'cafe-matin', targetPlaylistId: target.id, trackCount: 5 }]);
    expect(screen.queryByRole('menu')).not.toBeInTheDocument();
  });

  it('creates a playlist holding every track from the cascade', async () => {
    await openPage('/playlist/movement');
    const user = userEvent.setup();
    const menu = await openMoreMenu(user);
    await user.click(within(menu).getByRole('menuitem', { name: /Ajouter à la playlist/ }));
    expect(screen.getByText('Aucune playlist personnelle')).toBeInTheDocument();
    await user.click(screen.getByRole('menuitem', { name: 'Créer une nouvelle playlist' }));
    expect(screen.queryByText('Aucune playlist personnelle')).not.toBeInTheDocument();
    const field = screen.getByPlaceholderText('Nom de la playlist');
    await waitFor(() => expect(field).toHaveFocus());
    expect(screen.getByRole('button', { name: 'Créer la playlist' })).toBeDisabled();
    await user.type(field, '  Club  {Enter}');
    expect(getUserPlaylists().map((p) => [p.name, p.trackIds])).toEqual([['Club', [8, 9, 10]]]);
    expect(await screen.findByText('3 morceaux ajoutés à "Club"')).toBeInTheDocument();
  });

  it('adds the whole list to the queue with its notice and record', async () => {
    await openPage('/playlist/movement');
    const user = userEvent.setup();
    const menu = await openMoreMenu(user);
    await user.click(within(menu).getByRole('menuitem', { name: "Ajouter à la file d'attente" }));
    expect(await screen.findByText('3 morceaux ajoutés en haut de la file')).toBeInTheDocument();
    expect(events('queue_added')).toEqual([{ playlistId: 'movement', source: 'playlist-bulk', count: 3 }]);
  });

  it('the membership button adds to the library with an undo, and takes out with its notice', async () => {
    await openPage('/playlist/movement');
    const user = userEvent.setup();
    await user.click(screen.getByRole('button', { name: 'Ajouter Movement à votre bibliothèque' }));
    const liked = screen.getByRole('button', { name: 'Retirer Movement de votre bibliothèque' });
    expect(liked).toHaveAttribute('aria-pressed', 'true');
    expect(liked).toHaveTextContent('Ajoutée');
    expect(liked).toHaveAttribute('data-tour', 'playlist-add-cta');
    expect(await screen.findByText('"Movement" ajoutée à votre bibliothèque')).toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: 'Annuler' }));
    expect(screen.getByRole('button', { name: 'Ajouter Movement à votre bibliothèque' })).toHaveAttribute('aria-pressed', 'false');
    expect(events('playlist_liked').concat(events('playlist_unliked'))).toEqual([
      { playlistId: 'movement', source: 'playlist-detail' },
      { playlistId: 'movement', source: 'undo' },
    ]);
    const menu = await openMoreMenu(user);
    await user.click(within(menu).getByRole('menuitem', { name: 'Ajouter à la bibliothèque' }));
    await user.click(screen.getByRole('button', { name: 'Retirer Movement de votre bibliothèque' }));
    expect(await screen.findByText('"Movement" retirée de votre bibliothèque')).toBeInTheDocument();
    expect(getLikedPlaylistIds().has('movement')).toBe(false);
  });

  it('shares by the clipboard when there is no share sheet', async () => {
    await openPage('/playlist/movement');
    // user-event puts its own clipboard in place.
    const user = userEvent.setup();
    const menu = await openMoreMenu(user);
    await user.click(within(menu).getByRole('menuitem', { name: 'Partager' }));
    expect(await screen.findByText('Lien copié dans le presse-papier')).toBeInTheDocument();
    expect(await navigator.clipboard.readText()).toBe(`${window.location.origin}/playlist/movement`);
    expect(events('playlist_shared')).toEqual([{ playlistId: 'movement' }]);
  });

  it("deletes the shop's playlist after confirmation and goes to the library", async () => {
    const mine = userPlaylistActions.create('À jeter', [1]);
    await openPage(`/playlist/${mine.id}`);
    const user = userEvent.setup();
    let menu = await openMoreMenu(user);
    await user.click(within(menu).getByRole('menuitem', { name: 'Supprimer la playlist' }));
    let dialog = screen.getByRole('alertdialog');
    expect(dialog).toHaveTextContent('La playlist À jeter sera supprimée définitivement. Cette action est irréversible.');
    await user.click(within(dialog).getByRole('button', { name: 'Annuler' }));
    expect(getUserPlaylists().map((p) => p.id)).toEqual([mine.id]);
    menu = await openMoreMenu(user);
    await user.click(within(menu).getByRole('menuitem', { name: 'Supprimer la playlist' }));
    dialog = screen.getByRole('alertdialog');
    await user.click(within(dialog).getByRole('button', { name: 'Supprimer' }));
    expect(getUserPlaylists()).toEqual([]);
    expect(events('playlist_deleted')).toEqual([{ playlistId: mine.id }]);
    // The router moves once the library's module has loaded.
    await waitFor(() => expect(screen.getByTestId('location')).toHaveTextContent('/library'), { timeout: 8000 });
  });

  it('renaming in the edit dialog changes the heading when it closes', async () => {
    const mine = userPlaylistActions.create('Avant', [1]);
    await openPage(`/playlist/${mine.id}`);
    const user = userEvent.setup();
    const menu = await openMoreMenu(user);
    await user.click(within(menu).getByRole('menuitem', { name: 'Modifier les informations' }));
    const name = screen.getByRole('textbox', { name: 'Nom de la playlist' });
    await user.clear(name);
    await user.type(name, 'Après{Enter}');
    expect(screen.queryByRole('dialog')).not.toBeInTheDocument();
    expect(screen.getByRole('heading', { level: 1 })).toHaveTextContent('Après');
  });
});

describe('PlaylistView track add menu', () => {
  it('adds a track to the queue or to a playlist without playing its row', async () => {
    const target = userPlaylistActions.create('Comptoir', [1]);
    await openPage('/playlist/movement');
    const user = userEvent.setup();
    const trigger = screen.getByRole('button', { name: 'Ajouter Late Night Groove à une playlist' });
    expect(trigger).toHaveAttribute('aria-haspopup', 'menu');
    await user.click(trigger);
    await user.click(screen.getByRole('menuitem', { name: "Ajouter à la file d'attente" }));
    expect(await screen.findByText('Ajoutée à la file')).toBeInTheDocument();
    expect(events('queue_added')).toEqual([{ trackId: 9, source: 'track-row' }]);
    expect(screen.queryByRole('menu')).not.toBeInTheDocument();

    await user.click(trigger);
    await user.click(screen.getByRole('menuitem', { name: 'Comptoir' }));
    expect(getUserPlaylists().find((p) => p.id === target.id)!.trackIds).toEqual([1, 9]);
    expect(await screen.findByText('Ajoutée à "Comptoir"')).toBeInTheDocument();
    expect(events('track_added_to_playlist')).toEqual([{ trackId: 9, playlistId: target.id, source: 'track-row' }]);
    expect(played().trackId).toBeUndefined();
  });

  it('creates a playlist for the track from the row, silently', async () => {
    await openPage('/playlist/movement');
    const user = userEvent.setup();
    await user.click(screen.getByRole('button', { name: 'Ajouter Velvet Hours à une playlist' }));
    await user.click(screen.getByRole('menuitem', { name: 'Créer une nouvelle playlist' }));
    await user.type(screen.getByPlaceholderText('Nom de la playlist'), 'Nocturne');
    await user.click(screen.getByRole('button', { name: 'Créer la playlist' }));
    const created = getUserPlaylists()[0];
    expect(created).toMatchObject({ name: 'Nocturne', trackIds: [10] });
    expect(events('track_added_to_playlist')).toEqual([{ trackId: 10, playlistId: created.id, source: 'track-row', viaCreate: true }]);
    expect(screen.queryByRole('menu')).not.toBeInTheDocument();
    await new Promise((resolve) => setTimeout(resolve, 300));
    expect(screen.queryByText('Ajoutée à "Nocturne"')).not.toBeInTheDocument();
    expect(played().trackId).toBeUndefined();
  });
});

describe('PlaylistView with compositions', () => {
  afterEach(() => resetComposedCatalogue());

  it("shows a curated playlist's own tracks unchanged, the fitting compositions below, and plays them after its own", async () => {
    // Movement: edm and deep-house from 110 to 130 BPM.
    const movement = getCuratedPlaylistById('movement')!;
    const older = hostComposedTrack(7, 1, { bpm: 124, composed_at: 1_000 });
    const newer = hostComposedTrack(8, 2, { bpm: 110, composed_at: 2_000 });
    const misfit = hostComposedTrack(8, 3, { bpm: 131 });
    const otherGenre = hostComposedTrack(0, 4, { bpm: 120 });
    applyComposerListing({ tracks: [older, newer, misfit, otherGenre] });
    await openPage('/playlist/movement');

    const own = screen.getByRole('group', { name: 'Morceaux de la playlist' });
    expect(
      within(own)
        .getAllByRole('button', { name: /^Lire / })
        .map((row) => row.getAttribute('aria-label')),
    ).toEqual(tracksForIds(movement.trackIds).map((t) => `Lire ${t.title}`));
    const section = screen.getByRole('region', { name: 'Nouvelles compositions pour cette ambiance' });
    const rows = within(section).getAllByRole('button', { name: /^Lire / });
    expect(rows.map((row) => row.getAttribute('aria-label'))).toEqual([`Lire ${newer.title}`, `Lire ${older.title}`]);

    await userEvent.setup().click(rows[1]);
    expect(played()).toEqual({ trackId: older.id, list: [...movement.trackIds, newer.id, older.id], index: 4, isPlaying: true });

    await userEvent.setup().click(screen.getByRole('button', { name: "Lecture — mode Lecture dans l'ordre" }));
    expect(played().list).toEqual([...movement.trackIds, newer.id, older.id]);
  });

  it("lists no composition under one of the shop's own playlists", async () => {
    applyComposerListing({ tracks: [hostComposedTrack(7, 1, { bpm: 124 })] });
    const mine = userPlaylistActions.create('Soirée', [8, 9]);
    await openPage(`/playlist/${mine.id}`);
    expect(screen.queryByRole('region', { name: 'Nouvelles compositions pour cette ambiance' })).toBeNull();
  });
});
