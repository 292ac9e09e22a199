import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useState } from 'react';
import { getUserPlaylists, reloadUserPlaylists, userPlaylistActions, type UserPlaylist } from '../../core/playlists/userPlaylists';
import { setUsageEventSink } from '../../core/usage/recorder';
import { EditPlaylistDialog } from './EditPlaylistDialog';
import { IMAGE_ERRORS, photoFromFile, type ImageCodec } from './playlistImage';

let usage: [string, Record<string, unknown>][] = [];
let stopUsage: () => void = () => {};
let playlist: UserPlaylist;

beforeEach(() => {
  reloadUserPlaylists();
  usage = [];
  stopUsage = setUsageEventSink((name, properties) => usage.push([name, properties]));
  playlist = userPlaylistActions.create('Matinée', [1, 2]);
  userPlaylistActions.updateMeta(playlist.id, { cover: 'data:image/jpeg;base64,OLD' });
});
afterEach(() => stopUsage());

const stored = () => getUserPlaylists().find((p) => p.id === playlist.id)!;
const edits = () => usage.filter(([name]) => name === 'playlist_edited').map(([, p]) => p);

/** A codec that "decodes" every image as 2000 × 1000 and encodes the size it was asked for. */
const fakeCodec: ImageCodec = {
  decode: async () => ({ source: {} as CanvasImageSource, width: 2000, height: 1000 }),
  encodeJpeg: (_image, { width, height }, quality) => `data:image/jpeg;${width}x${height};q=${quality}`,
};

function Harness() {
  const [open, setOpen] = useState(true);
  return (
    <>
      <output data-testid="open">{String(open)}</output>
      <EditPlaylistDialog open={open} onOpenChange={setOpen} playlist={stored()} processPhoto={(file) => photoFromFile(file, fakeCodec)} />
    </>
  );
}

function choose(file: File) {
  fireEvent.change(screen.getByTestId('playlist-photo-input'), { target: { files: [file] } });
}

function bigImage(bytes: number): File {
  const file = new File(['x'], 'photo.png', { type: 'image/png' });
  Object.defineProperty(file, 'size', { value: bytes });
  return file;
}

describe('edit dialog', () => {
  it('saving without changes changes nothing and records an empty field list', async () => {
    render(<Harness />);
    const before = stored();
    await userEvent.setup().click(screen.getByRole('button', { name: 'Enregistrer' }));
    expect(stored()).toEqual(before);
    expect(edits()).toEqual([{ playlistId: playlist.id, fieldsChanged: [] }]);
    expect(screen.getByTestId('open')).toHaveTextContent('false');
  });

  it('focuses the name, saves a trimmed new name and description, and only those', async () => {
    render(<Harness />);
    const name = screen.getByRole('textbox', { name: 'Nom de la playlist' });
    await waitFor(() => expect(name).toHaveFocus());
    const user = userEvent.setup();
    await user.clear(name);
    await user.type(name, '  Soirée  ');
    await user.type(screen.getByPlaceholderText("Décrivez l'ambiance de votre playlist…"), 'Lumière tamisée');
    await user.click(screen.getByRole('button', { name: 'Enregistrer' }));
    expect(stored()).toMatchObject({ name: 'Soirée', description: 'Lumière tamisée', cover: 'data:image/jpeg;base64,OLD' });
    expect(edits()).toEqual([{ playlistId: playlist.id, fieldsChanged: ['name', 'description'] }]);
  });

  it('cannot save a blank name', async () => {
    render(<Harness />);
    await userEvent.setup().clear(screen.getByRole('textbox', { name: 'Nom de la playlist' }));
    expect(screen.getByRole('button', { name: 'Enregistrer' })).toBeDisabled();
  });

  it('refuses a 9 MB image with its error and keeps the previous photo', async () => {
    render(<Harness />);
    act(() => choose(bigImage(9 * 1024 * 1024)));
    expect(await screen.findByRole('alert')).toHaveTextContent(IMAGE_ERRORS.tooLarge);
    await userEvent.setup().click(screen.getByRole('button', { name: 'Enregistrer' }));
    expect(stored().cover).toBe('data:image/jpeg;base64,OLD');
    expect(edits()).toEqual([{ playlistId: playlist.id, fieldsChanged: [] }]);
  });

  it('turns a 2000 × 1000 image into a 512 × 256 JPEG photo and saves it', async () => {
    render(<Harness />);
    await act(async () => choose(bigImage(200_000)));
    const preview = await screen.findByRole('img', { name: 'Matinée' });
    expect(preview).toHaveAttribute('src', 'data:image/jpeg;512x256;q=0.82');
    expect(screen.getByTestId('playlist-photo-input')).toHaveValue('');
    const user = userEvent.setup();
    await user.click(screen.getByRole('button', { name: 'Enregistrer' }));
    expect(stored().cover).toBe('data:image/jpeg;512x256;q=0.82');
    expect(edits()).toEqual([{ playlistId: playlist.id, fieldsChanged: ['cover'] }]);
  });

  it('removing the photo saves it as absent', async () => {
    render(<Harness />);
    const user = userEvent.setup();
    expect(screen.getByRole('button', { name: 'Changer la photo' })).toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: 'Retirer la photo' }));
    expect(screen.getByRole('button', { name: 'Ajouter une photo' })).toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: 'Enregistrer' }));
    expect(stored().cover).toBeNull();
  });

  it.each([
    ['Escape', async (user: ReturnType<typeof userEvent.setup>) => user.keyboard('{Escape}')],
    ['"Annuler"', async (user: ReturnType<typeof userEvent.setup>) => user.click(screen.getByRole('button', { name: 'Annuler' }))],
    ['"Fermer"', async (user: ReturnType<typeof userEvent.setup>) => user.click(screen.getByRole('button', { name: 'Fermer' }))],
  ])('%s closes without saving', async (_label, close) => {
    render(<Harness />);
    const user = userEvent.setup();
    await user.type(screen.getByRole('textbox', { name: 'Nom de la playlist' }), ' bis');
    await close(user);
    expect(screen.getByTestId('open')).toHaveTextContent('false');
    expect(stored().name).toBe('Matinée');
    expect(edits()).toEqual([]);
  });
});
