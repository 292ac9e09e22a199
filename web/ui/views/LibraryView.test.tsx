import { act, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import type { DefaultPlaylist } from '../../account/rpc/rpcContract';
import type { RpcClient } from '../../account/rpc/rpcClient';
import { getHistory, reloadHistory } from '../../core/player/history';
import { getBannedTracks, reloadBannedTracks } from '../../core/player/bannedTracks';
import { getLikedTracks, reloadLikedTracks } from '../../core/player/likedTracks';
import { getLikedPlaylistIds, reloadLikedPlaylists } from '../../core/playlists/likedPlaylists';
import { getUserPlaylists, reloadUserPlaylists } from '../../core/playlists/userPlaylists';
import { STORAGE_KEYS } from '../../core/storage/keys';
import { usePlayerStore } from '../../core/stores/playerStore';
import { getTrackById } from '../../core/tracks';
import { setUsageEventSink } from '../../core/usage/recorder';
import { renderApp } from '../shell/testing';
import { layOutTrackLists } from '../../test/listLayout';

vi.setConfig({ testTimeout: 20_000 });

const LOAD = { timeout: 8000 };

let usage: [string, Record<string, unknown>][] = [];
let stopUsage: () => void = () => {};

/** Stores the library before the stores read it again. */
function seed(values: Partial<Record<'liked' | 'history' | 'banned' | 'likedPlaylists' | 'userPlaylists', unknown>>) {
  for (const [name, value] of Object.entries(values)) {
    localStorage.setItem(STORAGE_KEYS[name as keyof typeof STORAGE_KEYS], typeof value === 'string' ? value : JSON.stringify(value));
  }
  reloadLikedTracks();
  reloadHistory();
  reloadBannedTracks();
  reloadLikedPlaylists();
  reloadUserPlaylists();
}

beforeEach(() => {
  usePlayerStore.getState().resetPlayerStore();
  seed({});
  localStorage.setItem(STORAGE_KEYS.hintHeart, 'true');
  layOutTrackLists();
  usage = [];
  stopUsage = setUsageEventSink((name, properties) => usage.push([name, properties]));
});

afterEach(() => {
  stopUsage();
  usePlayerStore.getState().resetPlayerStore();
});

type Handler = (input: unknown) => unknown;

/** A service client whose procedures answer from `handlers`; unknown procedures fail. Records every call. */
function fakeService(handlers: Record<string, Handler>) {
  const calls: [string, unknown][] = [];
  const call = (path: string, input: unknown) => {
    calls.push([path, input]);
    const handler = handlers[path];
    return handler ? Promise.resolve().then(() => handler(input)) : Promise.reject(new Error(`no ${path}`));
  };
  const client = { query: call, mutate: call } as unknown as RpcClient;
  return { client, calls, count: (path: string) => calls.filter(([p]) => p === path).length };
}

async function openLibrary(path: string, rpcClient?: RpcClient) {
  renderApp(path, { rpcClient });
  await screen.findByRole('heading', { level: 1, name: 'Ma bibliothèque' }, LOAD);
}

const selectedTab = () => screen.getAllByRole('tab').filter((tab) => tab.getAttribute('aria-selected') === 'true');
const panel = () => screen.getByRole('tabpanel');
const rowTitles = () =>
  within(panel())
    .queryAllByRole('listitem')
    .map((row) =>
      within(row)
        .getByRole('button', { name: /^Lire / })
        .getAttribute('aria-label')!
        .slice(5),
    );

describe('LibraryView tabs', () => {
  it.each([
    ['/library', 'catalogue'],
    ['/library?tab=history', 'history'],
    ['/library?tab=favorites', 'favorites'],
    ['/library/banned', 'banned'],
  ])('%s opens on the %s tab, which controls its panel', async (path, id) => {
    await openLibrary(path);
    expect(selectedTab().map((tab) => tab.id)).toEqual([`library-tab-${id}`]);
    expect(selectedTab()[0]).toHaveClass('active');
    expect(selectedTab()[0]).toHaveAttribute('aria-controls', `library-panel-${id}`);
    expect(panel()).toHaveAttribute('id', `library-panel-${id}`);
  });

  it('a tab name that names no tab selects none and shows no panel', async () => {
    await openLibrary('/library?tab=foo');
    expect(screen.getAllByRole('tab').map((tab) => tab.textContent)).toEqual([
      'Catalogue',
      'Favoris',
      'Historique',
      'Mes playlists',
      'Bannis',
    ]);
    expect(selectedTab()).toEqual([]);
    expect(screen.queryByRole('tabpanel')).toBeNull();
  });

  it('a click selects a tab without changing the address; the sidebar link to the favourites switches back', async () => {
    const user = userEvent.setup();
    await openLibrary('/library?tab=favorites');
    await user.click(screen.getByRole('tab', { name: 'Historique' }));
    expect(selectedTab()[0]).toHaveTextContent('Historique');
    expect(screen.getByTestId('location')).toHaveTextContent('/library?tab=favorites');
    await user.click(screen.getByRole('link', { name: /^Favoris/ }));
    await waitFor(() => expect(selectedTab()[0]).toHaveTextContent('Favoris'));
  });
});

describe('LibraryView panels with nothing in them', () => {
  it.each([
    ['favorites', 'Aucun favori', 'Découvrir des ambiances', '/explorer'],
    ['history', "Pas d'historique", 'Lancer une lecture', '/'],
    ['playlists', 'Aucune playlist', 'Découvrir les playlists Calmeria', '/explorer'],
  ])('%s: "%s", whose button leads to %s', async (tab, title, action, target) => {
    await openLibrary(`/library?tab=${tab}`);
    expect(within(panel()).getByText(title)).toBeInTheDocument();
    await userEvent.setup().click(within(panel()).getByRole('button', { name: action }));
    await waitFor(() => expect(screen.getByTestId('location').textContent).toBe(target));
  });

  it('banned: "Aucune track bannie"; catalogue: the nightly note while the service has nothing', async () => {
    const service = fakeService({ 'playlists.listDefaults': () => ({ playlists: [] }) });
    await openLibrary('/library?tab=banned', service.client);
    expect(within(panel()).getByText('Aucune track bannie')).toBeInTheDocument();
    await userEvent.setup().click(screen.getByRole('tab', { name: 'Catalogue' }));
    expect(within(panel()).getByText('Le catalogue se génère chaque nuit. Revenez demain !')).toBeInTheDocument();
  });

  it('stale and broken stored ids are skipped, never drawn as rows', async () => {
    seed({
      liked: [999, 'x', 3, -1],
      history: [{ trackId: 404, playedAt: 1 }, { trackId: 2, playedAt: 2 }, { nope: true }],
      banned: [0, 5, 88],
      likedPlaylists: ['vanished', 'movement'],
    });
    const user = userEvent.setup();
    await openLibrary('/library?tab=favorites');
    expect(rowTitles()).toEqual([getTrackById(3)!.title]);
    await user.click(screen.getByRole('tab', { name: 'Historique' }));
    expect(rowTitles()).toEqual([getTrackById(2)!.title]);
    await user.click(screen.getByRole('tab', { name: 'Bannis' }));
    expect(rowTitles()).toEqual([getTrackById(5)!.title]);
    await user.click(screen.getByRole('tab', { name: 'Mes playlists' }));
    expect(
      within(panel())
        .getAllByRole('listitem')
        .map((row) => row.textContent),
    ).toEqual([expect.stringContaining('Movement')]);
  });
});

describe('LibraryView favourites', () => {
  it('sorts by date of liking, tempo or title, and unliking a row takes it out of the list and the store', async () => {
    // Liked in this order: 8 (124 BPM), 1 (95 BPM), 4.
    seed({ liked: [8, 1, 4] });
    const [t8, t1, t4] = [8, 1, 4].map((id) => getTrackById(id)!);
    const user = userEvent.setup();
    await openLibrary('/library?tab=favorites');
    expect(rowTitles()).toEqual([t8.title, t1.title, t4.title]);
    await user.click(screen.getByRole('button', { name: 'BPM' }));
    expect(rowTitles()).toEqual([t8, t1, t4].sort((a, b) => a.bpm - b.bpm).map((t) => t.title));
    await user.click(screen.getByRole('button', { name: 'Titre' }));
    expect(rowTitles()).toEqual([t8, t1, t4].map((t) => t.title).sort((a, b) => a.localeCompare(b, 'fr')));

    const row = within(panel())
      .getAllByRole('listitem')
      .find((item) => within(item).queryByText(t1.title))!;
    await user.click(within(row).getByRole('button', { name: 'Retirer des favoris' }));
    expect(rowTitles()).not.toContain(t1.title);
    expect([...getLikedTracks()]).toEqual([8, 4]);
    expect(JSON.parse(localStorage.getItem(STORAGE_KEYS.liked)!)).toEqual([8, 4]);
    expect(usage).toContainEqual(['track_liked', { trackId: 1, action: 'unlike' }]);
    // The sort chosen stays while the page is open.
    await user.click(screen.getByRole('tab', { name: 'Historique' }));
    await user.click(screen.getByRole('tab', { name: 'Favoris' }));
    expect(screen.getByRole('button', { name: 'Titre' })).toHaveAttribute('aria-pressed', 'true');
  });

  it('plays a track alone, logs it in the history and shows the equaliser on its row', async () => {
    seed({ liked: [8, 1] });
    await openLibrary('/library?tab=favorites');
    await userEvent.setup().click(screen.getByRole('button', { name: `Lire ${getTrackById(1)!.title}` }));
    const { currentTrack, playlist, isPlaying } = usePlayerStore.getState();
    expect({ id: currentTrack?.id, list: playlist.map((t) => t.id), isPlaying }).toEqual({ id: 1, list: [1], isPlaying: true });
    expect(getHistory()[0].trackId).toBe(1);
    const row = screen.getByRole('button', { name: `Lire ${getTrackById(1)!.title}` });
    expect(within(row).getByRole('img', { name: 'Lecture en cours' })).toBeInTheDocument();
    expect(within(screen.getByRole('button', { name: `Lire ${getTrackById(8)!.title}` })).queryByRole('img')).toBeNull();
  });
});

describe('LibraryView history', () => {
  it('lists newest first with the play date, and clearing empties it in the player too, with its notice', async () => {
    seed({
      history: [
        { trackId: 6, playedAt: Date.UTC(2026, 2, 9, 12) },
        { trackId: 2, playedAt: Date.UTC(2025, 11, 31, 12) },
      ],
    });
    await openLibrary('/library?tab=history');
    expect(rowTitles()).toEqual([getTrackById(6)!.title, getTrackById(2)!.title]);
    expect(within(panel()).getByText('Joué 09/03/2026')).toBeInTheDocument();
    expect(within(panel()).getByText('Joué 31/12/2025')).toBeInTheDocument();
    await userEvent.setup().click(screen.getByRole('button', { name: "Effacer l'historique" }));
    expect(getHistory()).toEqual([]);
    expect(localStorage.getItem(STORAGE_KEYS.history)).toBeNull();
    expect(within(panel()).getByText("Pas d'historique")).toBeInTheDocument();
    expect(await screen.findByText('Historique effacé')).toBeInTheDocument();
  });
});

describe('LibraryView playlists and banned tracks', () => {
  it('creates a playlist from a trimmed name, with its notice, and ignores a blank one', async () => {
    const user = userEvent.setup();
    await openLibrary('/library?tab=playlists');
    const field = screen.getByRole('textbox', { name: 'Nom de la nouvelle playlist' });
    await user.type(field, '   ');
    await user.click(screen.getByRole('button', { name: 'Créer' }));
    expect(getUserPlaylists()).toEqual([]);
    await user.clear(field);
    await user.type(field, '  Terrasse  {Enter}');
    expect(getUserPlaylists().map((p) => p.name)).toEqual(['Terrasse']);
    expect(field).toHaveValue('');
    expect(await screen.findByText('Playlist "Terrasse" créée')).toBeInTheDocument();
    expect(within(panel()).getByText('Terrasse')).toBeInTheDocument();
  });

  it('lists liked curated playlists in liking order, then the own ones; the heart takes a curated one out', async () => {
    seed({
      likedPlaylists: ['movement', 'morning-coffee'],
      userPlaylists: [{ id: 'u1', name: 'Fermeture', description: '', cover: null, trackIds: [1, 2], createdAt: 1 }],
    });
    await openLibrary('/library?tab=playlists');
    // Started once the player shows, as a listener does (its first show stops a stored play state).
    act(() => usePlayerStore.getState().playTrack(getTrackById(8)!, null, 0));
    await waitFor(() => expect(within(panel()).getAllByRole('listitem')[0]).toHaveClass('playlist-row-playing'));
    const rows = within(panel()).getAllByRole('listitem');
    expect(rows.map((row) => row.querySelector('.library-playlist__name')?.textContent)).toEqual([
      'Movement',
      'Morning Coffee',
      'Fermeture',
    ]);
    expect(within(rows[2]).getByText('2 morceaux')).toBeInTheDocument();
    expect(within(rows[2]).queryByRole('button')).toBeNull();
    // Power Pulse (8) belongs to Movement only.
    expect(rows.map((row) => row.classList.contains('playlist-row-playing'))).toEqual([true, false, false]);
    expect(within(rows[0]).getByRole('img', { name: 'Lecture en cours' })).toBeInTheDocument();

    await userEvent.setup().click(screen.getByRole('button', { name: 'Retirer Movement de votre bibliothèque' }));
    expect([...getLikedPlaylistIds()]).toEqual(['morning-coffee']);
    expect(usage).toContainEqual(['playlist_unliked', { playlistId: 'movement', source: 'library-panel' }]);
    expect(within(panel()).queryByText('Movement')).toBeNull();
  });

  it('lifts a ban and stores the set', async () => {
    seed({ banned: [4, 7] });
    await openLibrary('/library?tab=banned');
    const row = within(panel()).getAllByRole('listitem')[0];
    await userEvent.setup().click(within(row).getByRole('button', { name: 'Débannir' }));
    expect(getBannedTracks()).toEqual([7]);
    expect(JSON.parse(localStorage.getItem(STORAGE_KEYS.banned)!)).toEqual([7]);
    expect(rowTitles()).toEqual([getTrackById(7)!.title]);
  });
});

const DAY = 86_400_000;
const generated = (id: string, extra: Partial<DefaultPlaylist> = {}): DefaultPlaylist => ({
  id,
  name: id,
  trackCount: 10,
  generatedAt: new Date(DAY * 10),
  ...extra,
});

describe('LibraryView catalogue', () => {
  it('puts pinned playlists first, sorts and filters, and keeps its choices across tab changes', async () => {
    const playlists = [
      generated('Ancienne', { generatedAt: new Date(DAY), trackCount: 5, axes: { businessType: 'bar' } }),
      generated('Épinglée vieille', { pinnedPosition: 1, generatedAt: new Date(DAY * 2), trackCount: 40, axes: { businessType: 'spa' } }),
      generated('Récente', { generatedAt: new Date(DAY * 9), axes: { businessType: 'bar' } }),
      generated('Épinglée neuve', { pinnedPosition: 1, generatedAt: new Date(DAY * 8), trackCount: 7 }),
      generated('Milieu', { generatedAt: new Date(DAY * 5), trackCount: undefined }),
    ];
    const service = fakeService({ 'playlists.listDefaults': () => ({ playlists }) });
    const user = userEvent.setup();
    await openLibrary('/library', service.client);
    const list = await screen.findByRole('list', { name: '5 playlists dans le catalogue' }, LOAD);
    const names = () =>
      within(screen.getByRole('list', { name: /dans le catalogue/ }))
        .getAllByRole('listitem')
        .map((card) => card.querySelector('.library-card__name')!.textContent);
    expect(names()).toEqual(['Épinglée neuve', 'Épinglée vieille', 'Récente', 'Milieu', 'Ancienne']);
    expect(within(list).getByRole('button', { name: 'Désépingler Épinglée neuve' })).toHaveAttribute('aria-pressed', 'true');
    expect(within(list).getByRole('button', { name: 'Épingler Récente' })).toHaveAttribute('aria-pressed', 'false');

    const sort = screen.getByRole('combobox', { name: 'Trier le catalogue' });
    await user.selectOptions(sort, 'Nb de titres');
    expect(names()).toEqual(['Épinglée vieille', 'Récente', 'Épinglée neuve', 'Ancienne', 'Milieu']);
    await user.selectOptions(sort, 'Nom A→Z');
    expect(names()).toEqual(['Ancienne', 'Épinglée neuve', 'Épinglée vieille', 'Milieu', 'Récente']);

    const chips = within(screen.getByRole('list', { name: 'Filtres' })).getAllByRole('button');
    expect(chips.map((chip) => chip.textContent)).toEqual(['Tout5', 'Bars2', 'Spas1']);
    await user.click(chips[1]);
    expect(names()).toEqual(['Ancienne', 'Récente']);
    expect(screen.getByRole('list', { name: '2 playlists dans le catalogue' })).toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: 'Vue liste' }));

    await user.click(screen.getByRole('tab', { name: 'Favoris' }));
    await user.click(screen.getByRole('tab', { name: 'Catalogue' }));
    expect(names()).toEqual(['Ancienne', 'Récente']);
    expect(screen.getByRole('button', { name: 'Bars 2' })).toHaveAttribute('aria-pressed', 'true');
    expect(screen.getByRole('button', { name: 'Vue liste' })).toHaveAttribute('aria-pressed', 'true');
    expect(screen.getByRole('list', { name: /dans le catalogue/ })).toHaveClass('library-cards--list');
    expect(service.count('playlists.listDefaults')).toBe(1);
  });

  it('one playlist reads "1 playlist dans le catalogue"; pinning asks the service and refreshes the list', async () => {
    const state = [generated('Solo')];
    const service = fakeService({
      'playlists.listDefaults': () => ({ playlists: structuredClone(state) }),
      'playlists.pinDefault': (input) => {
        const { pinnedPosition } = input as { pinnedPosition: 1 | null };
        state[0].pinnedPosition = pinnedPosition;
        return { ok: true };
      },
    });
    await openLibrary('/library', service.client);
    await screen.findByRole('list', { name: '1 playlist dans le catalogue' }, LOAD);
    await userEvent.setup().click(screen.getByRole('button', { name: 'Épingler Solo' }));
    expect(await screen.findByRole('button', { name: 'Désépingler Solo' })).toHaveAttribute('aria-pressed', 'true');
    expect(service.calls).toContainEqual(['playlists.pinDefault', { playlistId: 'Solo', pinnedPosition: 1 }]);
    expect(service.count('playlists.listDefaults')).toBe(2);
    // The service's playlists stay the service's: nothing is kept or opened on this computer.
    expect(localStorage.getItem(STORAGE_KEYS.generatedPins)).toBeNull();
    expect(localStorage.getItem(STORAGE_KEYS.generatedCatalogue)).toBeNull();
    expect(screen.queryByRole('button', { name: 'Ouvrir Solo' })).toBeNull();
  });

  it('follows or duplicates through the dialog, which keeps the last choice and stays open on failure', async () => {
    let failDuplicate = true;
    const service = fakeService({
      'playlists.listDefaults': () => ({ playlists: [generated('Jazz Club'), generated('Lounge')] }),
      'playlists.followDefault': () => ({ name: 'Jazz Club' }),
      'playlists.duplicateDefault': () => {
        if (failDuplicate) throw new Error('Panne');
        return { name: 'Lounge (copie)' };
      },
    });
    const user = userEvent.setup();
    await openLibrary('/library', service.client);
    await user.click(await screen.findByRole('button', { name: 'Suivre la playlist Jazz Club' }, LOAD));
    let dialog = screen.getByRole('dialog', { name: 'Ajouter “Jazz Club” à votre bibliothèque' });
    expect(within(dialog).getByRole('radio', { name: /^Suivre/ })).toHaveAttribute('aria-checked', 'true');
    expect(within(dialog).getByText('Vous verrez les nouveautés que Calmeria ajoute à cette playlist.')).toBeInTheDocument();
    await user.click(within(dialog).getByRole('button', { name: 'Suivre' }));
    expect(await screen.findByText('"Jazz Club" ajoutée à votre bibliothèque')).toBeInTheDocument();
    await waitFor(() => expect(screen.queryByRole('dialog', { name: /Jazz Club/ })).toBeNull());
    expect(usage).toContainEqual(['follow_duplicate_modal_confirmed', { playlistId: 'Jazz Club', mode: 'follow' }]);

    await user.click(screen.getByRole('button', { name: 'Suivre la playlist Lounge' }));
    dialog = screen.getByRole('dialog', { name: 'Ajouter “Lounge” à votre bibliothèque' });
    await user.click(within(dialog).getByRole('radio', { name: /^Dupliquer/ }));
    expect(
      within(dialog).getByText('Vous démarrez avec une copie figée. Les évolutions Calmeria ne vous toucheront pas.'),
    ).toBeInTheDocument();
    await user.click(within(dialog).getByRole('button', { name: 'Dupliquer' }));
    await waitFor(() => expect(within(dialog).getByRole('button', { name: 'Dupliquer' })).toBeEnabled());
    expect(screen.getByRole('dialog', { name: /Lounge/ })).toBeInTheDocument();
    expect(within(dialog).getByRole('button', { name: 'Annuler' })).toBeEnabled();

    failDuplicate = false;
    await user.click(within(dialog).getByRole('button', { name: 'Dupliquer' }));
    expect(await screen.findByText('"Lounge (copie)" dupliquée dans votre bibliothèque')).toBeInTheDocument();
    await waitFor(() => expect(screen.queryByRole('dialog', { name: /Lounge/ })).toBeNull());

    // The next opening keeps "Dupliquer".
    await user.click(screen.getByRole('button', { name: 'Suivre la playlist Jazz Club' }));
    dialog = screen.getByRole('dialog', { name: /Jazz Club/ });
    expect(within(dialog).getByRole('radio', { name: /^Dupliquer/ })).toHaveAttribute('aria-checked', 'true');
    await user.click(within(dialog).getByRole('button', { name: 'Fermer' }));
    await waitFor(() => expect(screen.queryByRole('dialog', { name: /Jazz Club/ })).toBeNull());
    expect(service.count('playlists.duplicateDefault')).toBe(2);
  });
});

describe('LibraryView catalogue without a service', () => {
  const cardNames = () =>
    within(screen.getByRole('list', { name: /dans le catalogue/ }))
      .getAllByRole('listitem')
      .map((card) => card.querySelector('.library-card__name')!.textContent!);

  it('shows the playlists generated on this computer instead of the nightly note, and pins one first', async () => {
    const user = userEvent.setup();
    await openLibrary('/library');
    await screen.findByRole('list', { name: '24 playlists dans le catalogue' }, LOAD);
    expect(screen.queryByText('Le catalogue se génère chaque nuit. Revenez demain !')).toBeNull();
    const chips = within(screen.getByRole('list', { name: 'Filtres' })).getAllByRole('button');
    expect(chips[0]).toHaveTextContent('Tout24');
    expect(chips.map((chip) => chip.textContent)).toContain('Salles de sport3');

    const last = cardNames().at(-1)!;
    await user.click(screen.getByRole('button', { name: `Épingler ${last}` }));
    expect(await screen.findByRole('button', { name: `Désépingler ${last}` })).toHaveAttribute('aria-pressed', 'true');
    expect(cardNames()[0]).toBe(last);
    expect(JSON.parse(localStorage.getItem(STORAGE_KEYS.generatedPins)!)).toHaveLength(1);
  });

  it('follows into "Mes playlists" and duplicates into a playlist of the shop, with the usual notices', async () => {
    const user = userEvent.setup();
    await openLibrary('/library');
    await screen.findByRole('list', { name: '24 playlists dans le catalogue' }, LOAD);
    const [first, second] = cardNames();

    await user.click(screen.getByRole('button', { name: `Suivre la playlist ${first}` }));
    await user.click(within(screen.getByRole('dialog')).getByRole('button', { name: 'Suivre' }));
    expect(await screen.findByText(`"${first}" ajoutée à votre bibliothèque`)).toBeInTheDocument();

    await user.click(screen.getByRole('button', { name: `Suivre la playlist ${second}` }));
    const dialog = screen.getByRole('dialog');
    await user.click(within(dialog).getByRole('radio', { name: /^Dupliquer/ }));
    await user.click(within(dialog).getByRole('button', { name: 'Dupliquer' }));
    expect(await screen.findByText(`"${second}" dupliquée dans votre bibliothèque`)).toBeInTheDocument();
    expect(getUserPlaylists().map((p) => p.name)).toEqual([second]);

    await user.click(screen.getByRole('tab', { name: 'Mes playlists' }));
    const rows = within(screen.getByRole('list', { name: 'Mes playlists' })).getAllByRole('listitem');
    expect(rows.map((row) => row.querySelector('.library-playlist__name')!.textContent)).toEqual([first, second]);
    await user.click(within(rows[0]).getByRole('button', { name: `Retirer ${first} de votre bibliothèque` }));
    expect(getLikedPlaylistIds().size).toBe(0);
  });

  it('opens a generated playlist on its page, ready to play', async () => {
    const user = userEvent.setup();
    await openLibrary('/library');
    await screen.findByRole('list', { name: '24 playlists dans le catalogue' }, LOAD);
    const name = cardNames()[0];
    await user.click(screen.getByRole('button', { name: `Ouvrir ${name}` }));
    await waitFor(() => expect(screen.getByTestId('location').textContent).toMatch(/^\/playlist\/calmeria-gen-/));
    expect(await screen.findByRole('heading', { level: 1, name }, LOAD)).toBeInTheDocument();
    expect(screen.getAllByRole('button', { name: /^Lire / }).length).toBeGreaterThanOrEqual(5);
  });
});
