// The player as the shell mounts it, in the whole application.
import { act, fireEvent, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { reloadLikedTracks } from '../../core/player/likedTracks';
import { usePlayerStore } from '../../core/stores/playerStore';
import { useUIStore } from '../../core/stores/uiStore';
import { TRACKS, type Track } from '../../core/tracks';
import { setUsageEventSink } from '../../core/usage/recorder';
import { usePhoneLayout } from '../../test/mediaQueries';
import { renderApp } from '../shell/testing';

vi.setConfig({ testTimeout: 20_000 });

const [first, second] = TRACKS;

function withCurrentTrack(track: Track = first, fields: { currentTime?: number; duration?: number } = {}) {
  usePlayerStore.setState({ currentTrack: track, playlist: [first, second], currentTrackIndex: 0, ...fields });
}

async function bar() {
  return screen.findByRole('region', { name: 'Lecteur audio' });
}

beforeEach(() => {
  // jsdom offers no Web Audio: the graph logs its failure and the decks stay bare.
  vi.spyOn(console, 'error').mockImplementation(() => {});
  reloadLikedTracks();
});

afterEach(() => {
  useUIStore.getState().resetUIStore();
  usePlayerStore.getState().resetPlayerStore();
});

describe('Player', () => {
  it.each([
    ['wide', () => {}],
    ['phone', usePhoneLayout],
  ])('with no current track shows only the empty bar (%s)', async (_layout, layout) => {
    layout();
    renderApp('/');
    const region = await bar();
    expect(region).toHaveClass('player', 'player-empty');
    expect(region).toHaveTextContent(/^Sélectionnez un morceau pour commencer$/);
    expect(within(region).queryByRole('button')).not.toBeInTheDocument();
  });

  it('three clicks on play order and on repeat come back to the start', async () => {
    withCurrentTrack();
    renderApp('/');
    const controls = within(await bar());
    const user = userEvent.setup();
    const modes = [];
    for (let i = 0; i < 3; i++) {
      const button = controls.getByRole('button', { name: /^Lecture (dans l'ordre|aléatoire|intelligente)$/ });
      await user.click(button);
      modes.push(controls.getByRole('button', { name: /^Lecture (dans l'ordre|aléatoire|intelligente)$/ }).getAttribute('aria-label'));
    }
    expect(modes).toEqual(['Lecture aléatoire', 'Lecture intelligente', "Lecture dans l'ordre"]);

    const repeats = [];
    for (let i = 0; i < 3; i++) {
      await user.click(controls.getByRole('button', { name: /^Répét/ }));
      const button = controls.getByRole('button', { name: /^Répét/ });
      repeats.push([button.getAttribute('aria-label'), button.getAttribute('aria-pressed')]);
    }
    expect(repeats).toEqual([
      ['Répéter la playlist', 'true'],
      ['Répéter cette piste', 'true'],
      ['Répétition désactivée', 'false'],
    ]);
  });

  it('a click at the middle of the progress bar of a 90 s track seeks to 45 s', async () => {
    withCurrentTrack(first, { currentTime: 12, duration: 90 });
    renderApp('/');
    const region = await bar();
    expect(within(region).getByTestId('player-elapsed')).toHaveTextContent('0:12');
    expect(within(region).getByTestId('player-duration')).toHaveTextContent('1:30');
    const progress = within(region).getByRole('slider', { name: 'Progression de la piste' });
    vi.spyOn(progress, 'getBoundingClientRect').mockReturnValue({
      left: 300,
      width: 400,
      top: 0,
      height: 16,
      right: 700,
      bottom: 16,
      x: 300,
      y: 0,
      toJSON: () => ({}),
    });
    fireEvent.click(progress, { clientX: 500 });
    expect(usePlayerStore.getState().currentTime).toBe(45);
    expect(within(region).getByTestId('player-elapsed')).toHaveTextContent('0:45');
  });

  it('play/pause names the track and flips the play state', async () => {
    withCurrentTrack();
    renderApp('/');
    const user = userEvent.setup();
    await user.click(within(await bar()).getByRole('button', { name: `Lire : ${first.title}` }));
    expect(usePlayerStore.getState().isPlaying).toBe(true);
    await user.click(screen.getByRole('button', { name: `Mettre en pause : ${first.title}` }));
    expect(usePlayerStore.getState().isPlaying).toBe(false);
  });

  it('next and previous move through the list', async () => {
    withCurrentTrack();
    renderApp('/');
    const user = userEvent.setup();
    await user.click(within(await bar()).getByRole('button', { name: 'Piste suivante' }));
    expect(usePlayerStore.getState().currentTrack?.id).toBe(second.id);
    expect(screen.getByRole('button', { name: `Ouvrir le plein écran — ${second.title}` })).toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: 'Piste précédente' }));
    expect(usePlayerStore.getState().currentTrack?.id).toBe(first.id);
  });

  it('the like button toggles the like of the current track', async () => {
    withCurrentTrack();
    renderApp('/');
    const user = userEvent.setup();
    await user.click(within(await bar()).getByRole('button', { name: 'Ajouter aux favoris' }));
    expect(JSON.parse(localStorage.getItem('calmeria:liked') ?? '[]')).toEqual([first.id]);
    await user.click(screen.getByRole('button', { name: 'Retirer des favoris' }));
    expect(JSON.parse(localStorage.getItem('calmeria:liked') ?? '[]')).toEqual([]);
  });

  it('the volume slider sets the volume and reads it as a percentage', async () => {
    withCurrentTrack();
    renderApp('/');
    const volume = within(await bar()).getByRole('slider', { name: 'Volume' });
    expect(volume).toHaveAttribute('aria-valuetext', '70%');
    fireEvent.change(volume, { target: { value: '0.355' } });
    expect(usePlayerStore.getState().volume).toBeCloseTo(0.355);
    expect(volume).toHaveAttribute('aria-valuetext', '36%');
  });

  it('the queue toggle follows the drawer, and the title and cover open the full screen', async () => {
    withCurrentTrack();
    renderApp('/');
    const region = await bar();
    const user = userEvent.setup();
    const toggle = within(region).getByRole('button', { name: 'Ouvrir la file de lecture' });
    expect(toggle).toHaveAttribute('aria-pressed', 'false');
    expect(toggle).toHaveAttribute('title', "File d'attente");
    await user.click(toggle);
    expect(useUIStore.getState().isQueueOpen).toBe(true);
    expect(toggle).toHaveAccessibleName('Fermer la file de lecture');
    expect(toggle).toHaveAttribute('aria-pressed', 'true');
    expect(toggle).toHaveAttribute('title', 'Fermer la file');
    expect(toggle).toHaveClass('active');

    await user.click(within(region).getByRole('button', { name: `Ouvrir le plein écran — ${first.title}` }));
    expect(useUIStore.getState().isFullscreen).toBe(true);
    act(() => useUIStore.getState().closeFullscreen());
    await user.click(region.querySelector('.player-track__cover')!);
    expect(useUIStore.getState().isFullscreen).toBe(true);
  });

  it('adds the current track to the queue from the add menu and records it', async () => {
    const events: [string, Record<string, unknown>][] = [];
    const stop = setUsageEventSink((name, properties) => events.push([name, properties]));
    withCurrentTrack();
    renderApp('/');
    const user = userEvent.setup();
    const region = await bar();
    await user.click(within(region).getByRole('button', { name: 'Ajouter à une playlist' }));
    await user.click(within(region).getByRole('menuitem', { name: "Ajouter à la file d'attente" }));
    expect(await screen.findByText('Ajoutée à la file')).toBeInTheDocument();
    expect(events).toContainEqual(['queue_added', { trackId: first.id, source: 'player' }]);
    // The queued track plays next, before the rest of the list.
    await user.click(within(region).getByRole('button', { name: 'Piste suivante' }));
    expect(usePlayerStore.getState().playlist.map((t) => t.id)).toEqual([first.id, first.id, second.id]);
    expect(usePlayerStore.getState().currentTrackIndex).toBe(1);
    stop();
  });
});
