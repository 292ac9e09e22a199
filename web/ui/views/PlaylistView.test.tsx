import { act, fireEvent, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useBusinessProfile } from '../../core/business/businessProfile';
import { reloadLikedTracks } from '../../core/player/likedTracks';
import { reloadLikedPlaylists } from '../../core/playlists/likedPlaylists';
import { reloadUserPlaylists, userPlaylistActions } from '../../core/playlists/userPlaylists';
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
