import { act, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { RpcProvider } from '../../account/rpc/RpcProvider';
import type { RpcClient } from '../../account/rpc/rpcClient';
import { NOTICES } from '../../core/notices/notices';
import { reloadHistory } from '../../core/player/history';
import { PlayerProvider, usePlayer } from '../../core/player/PlayerProvider';
import { SettingsProvider } from '../../core/settings/SettingsProvider';
import { PLAYER_DEFAULTS, usePlayerStore } from '../../core/stores/playerStore';
import { useUIStore } from '../../core/stores/uiStore';
import { TRACKS, type Track } from '../../core/tracks';
import { QueueDrawer } from './QueueDrawer';

const offline: RpcClient = {
  query: () => Promise.reject(new Error('hors ligne')),
  mutate: (() => Promise.reject(new Error('hors ligne'))) as RpcClient['mutate'],
};

let player: ReturnType<typeof usePlayer>;
function PlayerProbe() {
  player = usePlayer();
  return null;
}

function mountDrawer() {
  return render(
    <RpcProvider client={offline}>
      <SettingsProvider>
        <PlayerProvider controllerDeps={{ mediaControls: null }}>
          <PlayerProbe />
          <QueueDrawer />
        </PlayerProvider>
      </SettingsProvider>
    </RpcProvider>,
  );
}

/** Queues the tracks in the given order (the player inserts at the front). */
function queueInOrder(tracks: readonly Track[]) {
  act(() => player.setQueue(tracks));
}

function drawer() {
  return screen.getByRole('complementary', { name: 'File de lecture' });
}

function queuedTitles() {
  const list = screen.queryByTestId('queue-list');
  return list
    ? within(list)
        .getAllByRole('listitem')
        .map((item) => within(item).getByText(/./, { selector: '.queue-row__title' }).textContent)
    : [];
}

const [a, b, c, d, e, f] = TRACKS;

beforeEach(() => {
  usePlayerStore.setState({ ...PLAYER_DEFAULTS });
  reloadHistory();
  useUIStore.getState().resetUIStore();
  useUIStore.getState().openQueue();
});

describe('QueueDrawer', () => {
  it.each([
    ['none', [], 'Aucun morceau en attente'],
    ['one track', [a], '1 morceau à venir'],
    ['three tracks', [a, b, c], '3 morceaux à venir'],
  ])('with %s queued the subtitle reads "%s"', (_label, tracks, subtitle) => {
    mountDrawer();
    queueInOrder(tracks as Track[]);
    expect(within(drawer()).getByText(subtitle)).toBeInTheDocument();
  });

  it('playing the third of five queued tracks plays it and keeps only the fourth and fifth queued', async () => {
    mountDrawer();
    act(() => player.playTrack(f, [f], 0));
    queueInOrder([a, b, c, d, e]);
    await userEvent.click(screen.getByRole('button', { name: `Lire ${c.title} maintenant` }));
    expect(player.currentTrack?.id).toBe(c.id);
    expect(player.isPlaying).toBe(true);
    expect(player.playlist.map((t) => t.id)).toEqual([c.id, d.id, e.id]);
    expect(player.queue.map((t) => t.id)).toEqual([d.id, e.id]);
    expect(queuedTitles()).toEqual([d.title, e.title]);
    expect(player.history[0].trackId).toBe(c.id);
  });

  it('removing a track queued twice removes both entries and says so', async () => {
    const removed = vi.spyOn(NOTICES, 'queueRemoved');
    mountDrawer();
    queueInOrder([a, b, a]);
    await userEvent.click(screen.getAllByRole('button', { name: `Retirer ${a.title} de la file` })[1]);
    expect(queuedTitles()).toEqual([b.title]);
    expect(within(drawer()).getByText('1 morceau à venir')).toBeInTheDocument();
    expect(removed).toHaveBeenCalledTimes(1);
  });

  it('"Vider la file" empties the queue, says so and goes away', async () => {
    const cleared = vi.spyOn(NOTICES, 'queueCleared');
    mountDrawer();
    act(() => player.playTrack(a, [a, b], 0));
    queueInOrder([c, d]);
    await userEvent.click(screen.getByRole('button', { name: 'Vider la file' }));
    expect(player.queue).toEqual([]);
    expect(cleared).toHaveBeenCalledTimes(1);
    expect(screen.queryByRole('button', { name: 'Vider la file' })).not.toBeInTheDocument();
    // The rest of the list is still there, now without its divider.
    expect(screen.queryByText('Depuis la playlist')).not.toBeInTheDocument();
    expect(within(screen.getByTestId('upcoming-list')).getByText(b.title)).toBeInTheDocument();
  });

  it('on the last track of a list with an empty queue shows "Rien dans la file"', () => {
    mountDrawer();
    act(() => player.playTrack(c, [a, b, c], 2));
    expect(within(drawer()).getByText('Rien dans la file')).toBeInTheDocument();
    expect(within(drawer()).getByText('Ajoute des morceaux depuis le menu …')).toBeInTheDocument();
    expect(screen.queryByTestId('upcoming-list')).not.toBeInTheDocument();
  });

  it('shows the queue, the divider and only the next 30 of a 50-track list; a list entry plays by index', async () => {
    const list = Array.from({ length: 50 }, (_, i) => ({ ...TRACKS[i % TRACKS.length], id: 1000 + i, title: `Piste ${i}` }));
    mountDrawer();
    act(() => player.playTrack(list[0], list, 0));
    queueInOrder([a]);
    expect(screen.getByText('Depuis la playlist')).toBeInTheDocument();
    const upcoming = within(screen.getByTestId('upcoming-list')).getAllByRole('button');
    expect(upcoming).toHaveLength(30);
    expect(upcoming[0]).toHaveTextContent('Piste 1');
    expect(upcoming[29]).toHaveTextContent('Piste 30');
    expect(screen.queryByText('Piste 31')).not.toBeInTheDocument();

    await userEvent.click(screen.getByRole('button', { name: 'Lire Piste 3' }));
    expect(player.currentTrackIndex).toBe(3);
    expect(player.currentTrack?.title).toBe('Piste 3');
    // The queue is not touched by a jump within the list.
    expect(player.queue.map((t) => t.id)).toEqual([a.id]);
  });

  it('shows what plays now and the five most recent tracks, dimmed and not clickable', () => {
    mountDrawer();
    for (const track of [a, b, c, d, e, f]) act(() => player.playTrack(track, null));
    const now = screen.getByRole('region', { name: 'En cours de lecture' });
    expect(within(now).getByText(f.title)).toBeInTheDocument();
    const recent = screen.getByRole('region', { name: 'Récemment joués' });
    expect(
      within(recent)
        .getAllByRole('listitem')
        .map((item) => item.textContent),
    ).toEqual([f, e, d, c, b].map((t) => t.title + t.artist));
    expect(within(recent).queryAllByRole('button')).toEqual([]);
  });

  it('has neither "En cours de lecture" nor "Récemment joués" before anything played', () => {
    mountDrawer();
    expect(screen.queryByRole('region', { name: 'En cours de lecture' })).not.toBeInTheDocument();
    expect(screen.queryByRole('region', { name: 'Récemment joués' })).not.toBeInTheDocument();
  });

  it('marks the page body while open, and the close button closes it', async () => {
    const { unmount } = mountDrawer();
    expect(document.body).toHaveClass('queue-open');
    await userEvent.click(screen.getByRole('button', { name: 'Fermer la file de lecture' }));
    expect(useUIStore.getState().isQueueOpen).toBe(false);
    expect(document.body).not.toHaveClass('queue-open');
    await waitFor(() => expect(screen.queryByRole('complementary', { name: 'File de lecture' })).not.toBeInTheDocument());

    act(() => useUIStore.getState().openQueue());
    expect(document.body).toHaveClass('queue-open');
    unmount();
    expect(document.body).not.toHaveClass('queue-open');
  });
});
