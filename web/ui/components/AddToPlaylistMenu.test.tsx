import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { toast } from 'sonner';
import { getUserPlaylists, reloadUserPlaylists } from '../../core/playlists/userPlaylists';
import { STORAGE_KEYS } from '../../core/storage/keys';
import { TRACKS } from '../../core/tracks';
import { setUsageEventSink } from '../../core/usage/recorder';
import { AddToPlaylistMenu } from './AddToPlaylistMenu';

const track = TRACKS[2];

function lastNotice(): { type?: string; title?: unknown } | undefined {
  const history = toast.getHistory() as { type?: string; title?: unknown }[];
  return history[history.length - 1];
}

function seedPlaylists(list: { id: string; name: string; trackIds: number[] }[]) {
  localStorage.setItem(STORAGE_KEYS.userPlaylists, JSON.stringify(list.map((p) => ({ ...p, description: '', cover: null, createdAt: 1 }))));
  reloadUserPlaylists();
}

let events: [string, Record<string, unknown>][];
let stopRecording: () => void;

beforeEach(() => {
  reloadUserPlaylists();
  events = [];
  stopRecording = setUsageEventSink((name, properties) => events.push([name, properties]));
});

afterEach(() => {
  stopRecording();
  act(() => {
    toast.dismiss();
  });
});

function mount(onAddToQueue = vi.fn()) {
  render(
    <div>
      <p>Ailleurs</p>
      <AddToPlaylistMenu track={track} onAddToQueue={onAddToQueue} source="player" />
    </div>,
  );
  return onAddToQueue;
}

async function openMenu(user: ReturnType<typeof userEvent.setup>) {
  const trigger = screen.getByRole('button', { name: 'Ajouter à une playlist' });
  await user.click(trigger);
  expect(trigger).toHaveAttribute('aria-expanded', 'true');
  expect(trigger).toHaveClass('active');
  return screen.getByRole('menu');
}

async function openForm(user: ReturnType<typeof userEvent.setup>) {
  const menu = await openMenu(user);
  await user.click(within(menu).getByRole('menuitem', { name: 'Créer une nouvelle playlist' }));
  return screen.getByPlaceholderText('Nom de la playlist');
}

describe('AddToPlaylistMenu', () => {
  it('puts the track at the front of the queue, confirms and closes', async () => {
    const user = userEvent.setup();
    const onAddToQueue = mount();
    const menu = await openMenu(user);
    await user.click(within(menu).getByRole('menuitem', { name: "Ajouter à la file d'attente" }));
    expect(onAddToQueue).toHaveBeenCalledWith(track);
    expect(lastNotice()).toMatchObject({ type: 'success', title: 'Ajoutée à la file' });
    expect(events).toContainEqual(['queue_added', { trackId: track.id, source: 'player' }]);
    expect(screen.queryByRole('menu')).not.toBeInTheDocument();
  });

  it('lists the user playlists in stored order, or says there is none', async () => {
    const user = userEvent.setup();
    seedPlaylists([
      { id: 'pl-b', name: 'Terrasse', trackIds: [] },
      { id: 'pl-a', name: 'Brunch', trackIds: [] },
    ]);
    mount();
    const menu = await openMenu(user);
    expect(
      within(menu)
        .getAllByRole('menuitem')
        .map((item) => item.textContent),
    ).toEqual(["Ajouter à la file d'attente", 'Terrasse', 'Brunch', 'Créer une nouvelle playlist']);
    expect(within(menu).queryByText('Aucune playlist personnelle')).not.toBeInTheDocument();

    act(() => seedPlaylists([]));
    expect(within(menu).getByText('Aucune playlist personnelle')).toBeInTheDocument();
  });

  it('adding to a playlist that already holds the track keeps one copy and still confirms', async () => {
    const user = userEvent.setup();
    seedPlaylists([{ id: 'pl-1', name: 'Terrasse', trackIds: [1, track.id, 5] }]);
    mount();
    await user.click(within(await openMenu(user)).getByRole('menuitem', { name: 'Terrasse' }));
    expect(getUserPlaylists()[0].trackIds).toEqual([1, track.id, 5]);
    expect(lastNotice()).toMatchObject({ type: 'success', title: 'Ajoutée à "Terrasse"' });
    expect(events).toContainEqual(['track_added_to_playlist', { trackId: track.id, playlistId: 'pl-1', source: 'player' }]);
    expect(screen.queryByRole('menu')).not.toBeInTheDocument();
    // A playlist without the track gets it at its end.
    act(() => seedPlaylists([{ id: 'pl-2', name: 'Brunch', trackIds: [1] }]));
    await user.click(within(await openMenu(user)).getByRole('menuitem', { name: 'Brunch' }));
    expect(getUserPlaylists()[0].trackIds).toEqual([1, track.id]);
  });

  it('disables the create button for a blank name and takes no 61st character', async () => {
    const user = userEvent.setup();
    mount();
    const field = await openForm(user);
    const create = screen.getByRole('button', { name: 'Créer' });
    expect(create).toBeDisabled();
    await user.type(field, '    ');
    expect(create).toBeDisabled();
    await user.keyboard('{Enter}');
    expect(getUserPlaylists()).toEqual([]);

    await user.clear(field);
    await user.type(field, 'x'.repeat(61));
    expect(field).toHaveValue('x'.repeat(60));
    expect(create).toBeEnabled();
  });

  it('focuses the field shortly after the form opens', async () => {
    const user = userEvent.setup();
    mount();
    const field = await openForm(user);
    await waitFor(() => expect(field).toHaveFocus());
  });

  it('Enter creates a playlist holding the track, with the trimmed name, and closes everything', async () => {
    const user = userEvent.setup();
    seedPlaylists([{ id: 'pl-1', name: 'Terrasse', trackIds: [] }]);
    mount();
    const field = await openForm(user);
    // The list gives way to the form while it is open.
    expect(screen.queryByRole('menuitem', { name: 'Terrasse' })).not.toBeInTheDocument();
    await user.type(field, '  Happy hour  {Enter}');
    const [created, existing] = getUserPlaylists();
    expect(created).toMatchObject({ name: 'Happy hour', trackIds: [track.id] });
    expect(existing.id).toBe('pl-1');
    expect(lastNotice()).toMatchObject({ type: 'success', title: 'Ajoutée à "Happy hour"' });
    expect(events).toContainEqual([
      'track_added_to_playlist',
      { trackId: track.id, playlistId: created.id, source: 'player', viaCreate: true },
    ]);
    expect(screen.queryByRole('menu')).not.toBeInTheDocument();
  });

  it.each([
    ['Escape in the field', async (user: ReturnType<typeof userEvent.setup>) => user.keyboard('{Escape}')],
    ['the cancel button', async (user: ReturnType<typeof userEvent.setup>) => user.click(screen.getByRole('button', { name: 'Annuler' }))],
  ])('%s closes the form, keeps the menu and forgets the name', async (_label, cancel) => {
    const user = userEvent.setup();
    mount();
    const field = await openForm(user);
    await user.type(field, 'Brouillon');
    await cancel(user);
    const menu = screen.getByRole('menu');
    expect(screen.queryByPlaceholderText('Nom de la playlist')).not.toBeInTheDocument();
    await user.click(within(menu).getByRole('menuitem', { name: 'Créer une nouvelle playlist' }));
    expect(screen.getByPlaceholderText('Nom de la playlist')).toHaveValue('');
    expect(getUserPlaylists()).toEqual([]);
  });

  it('a press outside closes the menu and the form and forgets the name; a press inside does not', async () => {
    const user = userEvent.setup();
    mount();
    const field = await openForm(user);
    await user.type(field, 'Brouillon');
    fireEvent.mouseDown(field);
    expect(screen.getByRole('menu')).toBeInTheDocument();
    fireEvent.mouseDown(screen.getByText('Ailleurs'));
    expect(screen.queryByRole('menu')).not.toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Ajouter à une playlist' })).toHaveAttribute('aria-expanded', 'false');
    await openForm(user);
    expect(screen.getByPlaceholderText('Nom de la playlist')).toHaveValue('');
  });

  it('Escape in the menu closes it and gives the focus back to its button', async () => {
    const user = userEvent.setup();
    mount();
    await openMenu(user);
    await user.keyboard('{ArrowDown}');
    expect(screen.getByRole('menuitem', { name: "Ajouter à la file d'attente" })).toHaveFocus();
    await user.keyboard('{Escape}');
    expect(screen.queryByRole('menu')).not.toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Ajouter à une playlist' })).toHaveFocus();
  });
});
