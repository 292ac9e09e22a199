/**
 * "Modifier les informations" of one of the shop's playlists: photo (checked, scaled, re-encoded), name
 * and description. Saving stores only what changed and records which fields did.
 */
import { useEffect, useRef, useState, type ChangeEvent, type FormEvent } from 'react';
import { Dialog } from 'radix-ui';
import { X } from 'lucide-react';
import { userPlaylistActions } from '../../core/playlists/userPlaylists';
import { recordUsageEvent } from '../../core/usage/recorder';
import { PlaylistCover } from '../components/PlaylistCover';
import { PLAYLIST_NAME_MAX } from './CreatePlaylistForm';
import { changedDetails, type PlaylistDetails } from './editDetails';
import { photoFromFile, type PhotoResult } from './playlistImage';

const DESCRIPTION_MAX = 200;
const FOCUS_DELAY_MS = 30;

export interface EditPlaylistDialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  playlist: PlaylistDetails & { id: string };
  /** Turns a chosen file into a photo; the browser's codec by default. */
  processPhoto?: (file: File) => Promise<PhotoResult>;
}

function EditForm({
  playlist,
  processPhoto,
  onDone,
}: {
  playlist: EditPlaylistDialogProps['playlist'];
  processPhoto: (file: File) => Promise<PhotoResult>;
  onDone: () => void;
}) {
  const [name, setName] = useState(playlist.name);
  const [description, setDescription] = useState(playlist.description ?? '');
  const [cover, setCover] = useState<string | null>(playlist.cover ?? null);
  const [processing, setProcessing] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const nameRef = useRef<HTMLInputElement>(null);
  const fileRef = useRef<HTMLInputElement>(null);
  const mounted = useRef(true);

  useEffect(() => {
    mounted.current = true;
    const timer = setTimeout(() => nameRef.current?.focus(), FOCUS_DELAY_MS);
    return () => {
      mounted.current = false;
      clearTimeout(timer);
    };
  }, []);

  const onFile = async (event: ChangeEvent<HTMLInputElement>) => {
    const input = event.currentTarget;
    const file = input.files?.[0];
    // Reset at once, so that the same file can be chosen again.
    input.value = '';
    if (!file) return;
    setProcessing(true);
    setError(null);
    const result = await processPhoto(file);
    if (!mounted.current) return;
    setProcessing(false);
    if (result.ok) setCover(result.dataUrl);
    else setError(result.error);
  };

  const save = (event: FormEvent) => {
    event.preventDefault();
    if (!name.trim() || processing) return;
    const { patch, fields } = changedDetails(playlist, { name, description, cover });
    if (fields.length > 0) userPlaylistActions.updateMeta(playlist.id, patch);
    recordUsageEvent('playlist_edited', { playlistId: playlist.id, fieldsChanged: fields });
    onDone();
  };

  return (
    <form onSubmit={save}>
      <div className="playlist-dialog__photo">
        <PlaylistCover cover={cover} name={name.trim() || playlist.name} size={120} />
        <div className="playlist-dialog__photo-actions">
          <input ref={fileRef} type="file" accept="image/*" hidden onChange={onFile} data-testid="playlist-photo-input" />
          <button type="button" className="button" disabled={processing} onClick={() => fileRef.current?.click()}>
            {processing ? 'Chargement…' : cover ? 'Changer la photo' : 'Ajouter une photo'}
          </button>
          {cover ? (
            <button type="button" className="button" onClick={() => setCover(null)}>
              Retirer la photo
            </button>
          ) : null}
          {error ? (
            <p className="playlist-dialog__error" role="alert">
              {error}
            </p>
          ) : null}
        </div>
      </div>
      <label className="playlist-dialog__field">
        Nom de la playlist
        <input ref={nameRef} type="text" required maxLength={PLAYLIST_NAME_MAX} value={name} onChange={(e) => setName(e.target.value)} />
      </label>
      <label className="playlist-dialog__field">
        Description
        <textarea
          rows={3}
          maxLength={DESCRIPTION_MAX}
          placeholder="Décrivez l'ambiance de votre playlist…"
          value={description}
          onChange={(e) => setDescription(e.target.value)}
        />
      </label>
      <div className="playlist-dialog__actions">
        <Dialog.Close asChild>
          <button type="button" className="button">
            Annuler
          </button>
        </Dialog.Close>
        <button type="submit" className="button button--primary" disabled={!name.trim() || processing}>
          Enregistrer
        </button>
      </div>
    </form>
  );
}

export function EditPlaylistDialog({
  open,
  onOpenChange,
  playlist,
  processPhoto = (file) => photoFromFile(file),
}: EditPlaylistDialogProps) {
  return (
    <Dialog.Root open={open} onOpenChange={onOpenChange}>
      <Dialog.Portal>
        <Dialog.Overlay className="playlist-dialog__overlay" />
        <Dialog.Content className="playlist-dialog" aria-describedby={undefined} onOpenAutoFocus={(event) => event.preventDefault()}>
          <Dialog.Title className="playlist-dialog__title">Modifier les informations</Dialog.Title>
          <Dialog.Close asChild>
            <button type="button" className="icon-button playlist-dialog__close" aria-label="Fermer">
              <X size={18} aria-hidden="true" />
            </button>
          </Dialog.Close>
          <EditForm playlist={playlist} processPhoto={processPhoto} onDone={() => onOpenChange(false)} />
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
