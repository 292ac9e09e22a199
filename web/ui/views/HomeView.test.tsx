import { act, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { logPlayed, reloadHistory } from '../../core/player/history';
import { currentDaypart, generatePlaylist } from '../../core/smartPlay';
import { usePlayerStore } from '../../core/stores/playerStore';
import { useUIStore } from '../../core/stores/uiStore';
import { TRACKS, getCuratedPlaylistById, tracksForIds } from '../../core/tracks';
import { setUsageEventSink } from '../../core/usage/recorder';
import { renderApp } from '../shell/testing';

vi.setConfig({ testTimeout: 20_000 });

let usage: [string, Record<string, unknown>][] = [];
let stopUsage: () => void = () => {};

beforeEach(() => {
  useUIStore.getState().resetUIStore();
  usePlayerStore.getState().resetPlayerStore();
  reloadHistory();
  usage = [];
  stopUsage = setUsageEventSink((name, properties) => usage.push([name, properties]));
});

afterEach(() => {
  stopUsage();
  vi.useRealTimers();
  useUIStore.getState().resetUIStore();
  usePlayerStore.getState().resetPlayerStore();
});

const played = () => {
  const { currentTrack, playlist, currentTrackIndex, isPlaying } = usePlayerStore.getState();
  return { trackId: currentTrack?.id, list: playlist.map((t) => t.id), index: currentTrackIndex, isPlaying };
};

async function openHome() {
  renderApp('/');
  return screen.findByRole('heading', { level: 1 }, { timeout: 8000 });
}

const section = (name: string) => screen.getByRole('heading', { level: 2, name }).closest('section') as HTMLElement;
const resumeNames = () =>
  within(section("Reprenez l'écoute"))
    .getAllByRole('group')
    .map((group) => group.getAttribute('aria-label'));
const rowNames = () =>
  within(section(screen.getByRole('heading', { level: 2, name: /playlists/i }).textContent ?? ''))
    .getAllByRole('button', { name: /^Ouvrir la playlist / })
    .map((card) => card.getAttribute('aria-label')?.replace('Ouvrir la playlist ', ''));
const names = (ids: string[]) => ids.map((id) => getCuratedPlaylistById(id)!.name);

describe('HomeView greeting', () => {
  it.each([
    [11, 59, 'Bonjour 👋', 'Moment idéal pour du bossa nova'],
    [12, 0, 'Bon après-midi 👋', 'Moment idéal pour du bossa nova'],
    [18, 0, 'Bonsoir 👋', 'Moment idéal pour du lounge feutré'],
  ])('at %i:%i reads "%s"', async (hours, minutes, greeting, line) => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date(2026, 2, 10, hours, minutes));
    const heading = await openHome();
    expect(heading).toHaveTextContent(greeting);
    expect(screen.getByText(/^Moment idéal pour du/)).toHaveTextContent(line);
  });
});

describe('HomeView sections', () => {
  it('shows every section in order; the guest has no shelf', async () => {
    await openHome();
    const headings = screen.getAllByRole('heading', { level: 2 }).map((h) => h.textContent);
    expect(headings).toEqual(["Reprenez l'écoute", 'Votre type de commerce', 'Toutes les playlists', 'Derniers morceaux ajoutés']);
    expect(document.querySelector('.main-view.home-view')).not.toBeNull();
    expect(section("Reprenez l'écoute")).toHaveAttribute('data-tour', 'resume-listening');
    expect(screen.queryByTestId('made-for-you-shelf')).toBeNull();
  });

  it('resumes with the first six playlists, the selected business first, then what was played', async () => {
    await openHome();
    expect(resumeNames()).toEqual(names(['morning-coffee', 'soir-elegance', 'zen-wellness', 'modern-days', 'cocktail-time', 'movement']));

    await userEvent.click(screen.getByRole('button', { name: 'Salle de sport' }));
    expect(resumeNames()).toEqual(names(['movement', 'cocktail-time', 'morning-coffee', 'soir-elegance', 'zen-wellness', 'modern-days']));

    // A play elsewhere updates the section at once.
    act(() => logPlayed(4));
    expect(resumeNames().slice(0, 2)).toEqual(names(['zen-wellness', 'cafe-cosy']));
  });

  it('plays a resumed playlist from its first track, and the play enters the history', async () => {
    await openHome();
    const group = within(section("Reprenez l'écoute")).getByRole('group', { name: 'Movement' });
    await userEvent.click(within(group).getByRole('button', { name: 'Lecture Movement' }));
    expect(played()).toEqual({ trackId: 8, list: [8, 9, 10], index: 0, isPlaying: true });
    await waitFor(() => expect(resumeNames()[0]).toBe('Movement'));
    expect(screen.getByTestId('location')).toHaveTextContent(/^\/$/);

    await userEvent.click(within(group).getByRole('button', { name: 'Ouvrir Movement' }));
    await waitFor(() => expect(screen.getByTestId('location')).toHaveTextContent('/playlist/movement'), { timeout: 8000 });
    expect(useUIStore.getState().currentPlaylist?.id).toBe('movement');
    expect(usage).toContainEqual(['playlist_played', { playlistId: 'movement', name: 'Movement', trackCount: 3, source: 'manual' }]);
  });

  it('filters the playlists by business card and clears the filter both ways', async () => {
    await openHome();
    expect(rowNames()).toHaveLength(12);
    const hotel = screen.getByRole('button', { name: 'Hôtel' });
    expect(hotel).toHaveAttribute('aria-pressed', 'false');

    await userEvent.click(hotel);
    expect(hotel).toHaveAttribute('aria-pressed', 'true');
    expect(hotel).toHaveClass('selected');
    expect(screen.getByRole('heading', { level: 2, name: 'Playlists pour votre hôtel' })).toBeInTheDocument();
    expect(rowNames()).toEqual(names(['soir-elegance', 'morning-coffee', 'modern-days', 'zen-wellness']));

    await userEvent.click(hotel);
    expect(screen.getByRole('heading', { level: 2, name: 'Toutes les playlists' })).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: '✕ Voir toutes les playlists' })).toBeNull();

    await userEvent.click(screen.getByRole('button', { name: 'Salle de sport' }));
    await userEvent.click(screen.getByRole('button', { name: 'Spa & Bien-être' }));
    expect(screen.getByRole('button', { name: 'Salle de sport' })).toHaveAttribute('aria-pressed', 'false');
    await userEvent.click(screen.getByRole('button', { name: '✕ Voir toutes les playlists' }));
    expect(screen.getByRole('heading', { level: 2, name: 'Toutes les playlists' })).toBeInTheDocument();
    expect(screen.queryAllByRole('button', { pressed: true })).toEqual([]);
  });

  it('opens a playlist card with its generated tracks; its ▶ also plays them', async () => {
    await openHome();
    await userEvent.click(screen.getByRole('button', { name: 'Bar & Cocktail' }));
    const expected = generatePlaylist(tracksForIds(getCuratedPlaylistById('cocktail-time')!.trackIds), {
      businessType: 'bar',
      timeOfDay: currentDaypart(),
      maxTracks: 30,
    });

    await userEvent.click(screen.getByRole('button', { name: 'Ouvrir la playlist Cocktail Time' }));
    await waitFor(() => expect(screen.getByTestId('location')).toHaveTextContent('/playlist/cocktail-time'));
    const opened = useUIStore.getState().currentPlaylist as { dynamicTracks?: { id: number }[] };
    expect(opened.dynamicTracks?.map((t) => t.id)).toEqual(expected.map((t) => t.id));
    expect(played().trackId).toBeUndefined();
  });

  it('the ▶ of a playlist card opens it and plays its generated list from the first', async () => {
    await openHome();
    const row = section('Toutes les playlists');
    const soir = getCuratedPlaylistById('soir-elegance')!;
    const expected = generatePlaylist(tracksForIds(soir.trackIds), { timeOfDay: currentDaypart(), maxTracks: 30 });
    await userEvent.click(within(row).getByRole('button', { name: 'Lecture Soir Elegance' }));
    await waitFor(() => expect(screen.getByTestId('location')).toHaveTextContent('/playlist/soir-elegance'));
    expect(played()).toEqual({ trackId: expected[0].id, list: expected.map((t) => t.id), index: 0, isPlaying: true });
  });

  it('"Tout afficher" goes to every playlist', async () => {
    await openHome();
    await userEvent.click(screen.getByRole('button', { name: 'Tout afficher' }));
    await waitFor(() => expect(screen.getByTestId('location')).toHaveTextContent(/^\/playlists$/));
  });

  it('lists the first eight tracks; a row plays its track within the whole catalogue', async () => {
    await openHome();
    const rows = within(section('Derniers morceaux ajoutés')).getAllByRole('button');
    expect(rows).toHaveLength(8);
    expect(rows[2]).toHaveTextContent('3Bossa do SolCalmeria AIBossa Nova110 BPM');
    await userEvent.click(rows[2]);
    expect(played()).toEqual({ trackId: 3, list: TRACKS.map((t) => t.id), index: 2, isPlaying: true });
  });
});
