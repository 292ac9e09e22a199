/**
 * "Add to…" for one track: a toggle button and, while open, a menu that puts the track at the front of
 * the queue, adds it to one of the shop's playlists, or creates a playlist for it on the spot. The player
 * bar uses it for the current track; track rows reuse it with their own source and labels.
 */
import { useEffect, useRef, useState, type KeyboardEvent } from 'react';
import { Check, ListEnd, ListPlus, Plus, X } from 'lucide-react';
import { PLAYLIST_NOTICES } from '../../core/notices/playlistNotices';
import { useUserPlaylists, type UserPlaylist } from '../../core/playlists/userPlaylists';
import type { Track } from '../../core/tracks';
import { recordUsageEvent } from '../../core/usage/recorder';
import { PlaylistCover } from './PlaylistCover';

/** Longest name a new playlist may have. */
export const PLAYLIST_NAME_MAX = 60;
/** The create field takes the focus this long after the form opens (once it is drawn). */
export const CREATE_FOCUS_DELAY_MS = 30;

export interface AddToPlaylistMenuProps {
  track: Track;
  /** Puts the track at the front of the queue. */
  onAddToQueue: (track: Track) => void;
  /** Where the usage events say the action came from. */
  source: 'player' | 'track-row';
  /** Accessible label and tooltip of the toggle button. */
  triggerLabel?: string;
  /** Accessible label of the create form's confirm button. */
  createLabel?: string;
  /** Confirms a playlist created from the menu with a notice (track rows create silently). */
  announceCreate?: boolean;
  /** Opens the menu above the button (a bar at the bottom of the window) or below it (a row in a list). */
  placement?: 'above' | 'below';
  className?: string;
}

export function AddToPlaylistMenu({
  track,
  onAddToQueue,
  source,
  triggerLabel = 'Ajouter à une playlist',
  createLabel = 'Créer',
  placement = 'above',
  announceCreate = true,
  className = '',
}: AddToPlaylistMenuProps) {
  const { playlists, create, addTrack } = useUserPlaylists();
  const [open, setOpen] = useState(false);
  const [creating, setCreating] = useState(false);
  const [name, setName] = useState('');
  const cellRef = useRef<HTMLDivElement>(null);
  const triggerRef = useRef<HTMLButtonElement>(null);
  const fieldRef = useRef<HTMLInputElement>(null);

  const close = () => {
    setOpen(false);
    setCreating(false);
    setName('');
  };

  // A press anywhere outside the cell closes everything and forgets the typed name.
  useEffect(() => {
    if (!open) return;
    const onPress = (event: Event) => {
      if (cellRef.current && !cellRef.current.contains(event.target as Node)) close();
    };
    document.addEventListener('mousedown', onPress);
    document.addEventListener('touchstart', onPress);
    return () => {
      document.removeEventListener('mousedown', onPress);
      document.removeEventListener('touchstart', onPress);
    };
  }, [open]);

  // The field is drawn with the form; focus it once it is there.
  useEffect(() => {
    if (!creating) return;
    const timer = setTimeout(() => fieldRef.current?.focus(), CREATE_FOCUS_DELAY_MS);
    return () => clearTimeout(timer);
  }, [creating]);

  const addToQueue = () => {
    onAddToQueue(track);
    PLAYLIST_NOTICES.trackAddedToQueue();
    recordUsageEvent('queue_added', { trackId: track.id, source });
    close();
  };

  const addToPlaylist = (playlist: UserPlaylist) => {
    // A track already in the playlist stays there once; the user is told it is in.
    addTrack(playlist.id, track.id);
    PLAYLIST_NOTICES.trackAddedToPlaylist(playlist.name);
    recordUsageEvent('track_added_to_playlist', { trackId: track.id, playlistId: playlist.id, source });
    close();
  };

  const trimmed = name.trim();
  const createPlaylist = () => {
    if (!trimmed) return;
    const playlist = create(trimmed, [track.id]);
    if (announceCreate) PLAYLIST_NOTICES.trackAddedToPlaylist(playlist.name);
    recordUsageEvent('track_added_to_playlist', { trackId: track.id, playlistId: playlist.id, source, viaCreate: true });
    close();
  };

  const openForm = () => {
    setName('');
    setCreating(true);
  };

  const cancelForm = () => {
    setCreating(false);
    setName('');
  };

  const onFieldKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'Enter') {
      event.preventDefault();
      createPlaylist();
    } else if (event.key === 'Escape') {
      // Escape leaves the form only; the menu stays open.
      event.preventDefault();
      event.stopPropagation();
      cancelForm();
    }
  };

  // Arrow keys move between the menu's entries; Escape closes it and gives the focus back to the button.
  const onMenuKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.key === 'Escape') {
      event.preventDefault();
      close();
      triggerRef.current?.focus();
      return;
    }
    if (event.key !== 'ArrowDown' && event.key !== 'ArrowUp') return;
    const items = [...(cellRef.current?.querySelectorAll<HTMLElement>('[role="menuitem"]') ?? [])];
    if (items.length === 0) return;
    event.preventDefault();
    const at = items.indexOf(document.activeElement as HTMLElement);
    const step = event.key === 'ArrowDown' ? 1 : -1;
    const next = at < 0 ? (step > 0 ? 0 : items.length - 1) : (at + step + items.length) % items.length;
    items[next].focus();
  };

  return (
    <div className={`add-menu add-menu--${placement} ${className}`.trim()} ref={cellRef} onKeyDown={open ? onMenuKeyDown : undefined}>
      <button
        ref={triggerRef}
        type="button"
        className={open ? 'add-menu__trigger active' : 'add-menu__trigger'}
        aria-label={triggerLabel}
        title={triggerLabel}
        aria-haspopup="menu"
        aria-expanded={open}
        onClick={() => (open ? close() : setOpen(true))}
      >
        <ListPlus size={18} aria-hidden="true" />
      </button>
      {open ? (
        <div className="add-menu__panel" role="menu" aria-label={triggerLabel}>
          <button type="button" role="menuitem" className="add-menu__item" onClick={addToQueue}>
            <ListEnd size={16} aria-hidden="true" />
            <span>Ajouter à la file d'attente</span>
          </button>
          <div className="add-menu__divider" role="separator" />
          <div className="add-menu__heading" role="presentation">
            Ajouter à une playlist…
          </div>
          {creating ? null : playlists.length === 0 ? (
            <p className="add-menu__empty">Aucune playlist personnelle</p>
          ) : (
            <div className="add-menu__list">
              {playlists.map((playlist) => (
                <button key={playlist.id} type="button" role="menuitem" className="add-menu__item" onClick={() => addToPlaylist(playlist)}>
                  <span className="add-menu__cover" aria-hidden="true">
                    <PlaylistCover cover={playlist.cover} name={playlist.name} size={24} />
                  </span>
                  <span className="add-menu__name">{playlist.name}</span>
                </button>
              ))}
            </div>
          )}
          {creating ? (
            <div className="add-menu__create" role="group" aria-label="Nouvelle playlist">
              <input
                ref={fieldRef}
                type="text"
                className="add-menu__field"
                placeholder="Nom de la playlist"
                aria-label="Nom de la playlist"
                maxLength={PLAYLIST_NAME_MAX}
                value={name}
                onChange={(event) => setName(event.currentTarget.value)}
                onKeyDown={onFieldKeyDown}
              />
              <button type="button" className="add-menu__icon-button" aria-label="Annuler" title="Annuler" onClick={cancelForm}>
                <X size={16} aria-hidden="true" />
              </button>
              <button
                type="button"
                className="add-menu__icon-button add-menu__icon-button--confirm"
                aria-label={createLabel}
                title={createLabel}
                disabled={!trimmed}
                onClick={createPlaylist}
              >
                <Check size={16} aria-hidden="true" />
              </button>
            </div>
          ) : (
            <button type="button" role="menuitem" className="add-menu__item add-menu__item--create" onClick={openForm}>
              <Plus size={16} aria-hidden="true" />
              <span>Créer une nouvelle playlist</span>
            </button>
          )}
        </div>
      ) : null}
    </div>
  );
}
