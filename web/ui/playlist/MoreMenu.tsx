/**
 * "Plus d'options" of a playlist page: add every track to one of the shop's playlists (a cascade that
 * stays open while the pointer is over it or its submenu, closing 180 ms after it leaves both), add them
 * all to the queue, library membership, share, and — for the shop's own playlists — edit and delete.
 */
import { useCallback, useEffect, useRef, useState } from 'react';
import { ChevronRight, ListPlus, MoreHorizontal, Pencil, Plus, Share2, Trash2, X, Check } from 'lucide-react';
import type { UserPlaylist } from '../../core/playlists/userPlaylists';
import { CreatePlaylistForm } from './CreatePlaylistForm';
import { moveFocusInMenu } from './menuKeys';
import { useOutsidePress } from './useOutsidePress';

export const CASCADE_CLOSE_DELAY_MS = 180;
export const OWN_PLAYLISTS_ONLY = 'Disponible uniquement pour vos playlists personnelles';

export interface MoreMenuProps {
  userPlaylists: readonly UserPlaylist[];
  /** Curated playlists carry the library membership item. */
  showMembership: boolean;
  isLiked: boolean;
  /** The shop's own playlist: edit and delete are enabled. */
  editable: boolean;
  onAddAllTo: (target: UserPlaylist) => void;
  onCreateWithAll: (name: string) => void;
  onQueueAll: () => void;
  onToggleMembership: () => void;
  onShare: () => void;
  onEdit: () => void;
  onDelete: () => void;
}

export function MoreMenu(props: MoreMenuProps) {
  const { userPlaylists, showMembership, isLiked, editable } = props;
  const [open, setOpen] = useState(false);
  const [subOpen, setSubOpen] = useState(false);
  const [creating, setCreating] = useState(false);
  const rootRef = useRef<HTMLDivElement>(null);
  const closeTimer = useRef<ReturnType<typeof setTimeout> | null>(null);

  const cancelClose = () => {
    if (closeTimer.current !== null) clearTimeout(closeTimer.current);
    closeTimer.current = null;
  };
  const close = useCallback(() => {
    if (closeTimer.current !== null) clearTimeout(closeTimer.current);
    closeTimer.current = null;
    setOpen(false);
    setSubOpen(false);
    setCreating(false);
  }, []);
  useOutsidePress(rootRef, open, close);
  useEffect(() => cancelClose, []);

  const openSub = () => {
    cancelClose();
    setSubOpen(true);
  };
  const scheduleSubClose = () => {
    cancelClose();
    closeTimer.current = setTimeout(() => {
      closeTimer.current = null;
      setSubOpen(false);
      setCreating(false);
    }, CASCADE_CLOSE_DELAY_MS);
  };
  const then = (action: () => void) => () => {
    close();
    action();
  };
  const ownOnly = editable ? undefined : OWN_PLAYLISTS_ONLY;

  return (
    <div className="more-menu" ref={rootRef}>
      <button
        type="button"
        className="more-menu__trigger"
        aria-label="Plus d'options"
        aria-haspopup="menu"
        aria-expanded={open}
        onClick={() => (open ? close() : setOpen(true))}
      >
        <MoreHorizontal size={20} aria-hidden="true" />
      </button>
      {open ? (
        <div className="playlist-menu" role="menu" aria-label="Plus d'options" onKeyDown={moveFocusInMenu}>
          <div className="more-menu__cascade" onPointerEnter={openSub} onPointerLeave={scheduleSubClose}>
            <button
              type="button"
              role="menuitem"
              className="playlist-menu__item"
              aria-haspopup="menu"
              aria-expanded={subOpen}
              onClick={openSub}
            >
              <ListPlus size={16} aria-hidden="true" />
              Ajouter à la playlist
              <ChevronRight size={16} aria-hidden="true" className="playlist-menu__chevron" />
            </button>
            {subOpen ? (
              <div className="playlist-menu playlist-menu--sub" role="menu" aria-label="Ajouter à la playlist" onKeyDown={moveFocusInMenu}>
                <div className="playlist-menu__list">
                  {userPlaylists.map((playlist) => (
                    <button
                      key={playlist.id}
                      type="button"
                      role="menuitem"
                      className="playlist-menu__item"
                      onClick={then(() => props.onAddAllTo(playlist))}
                    >
                      {playlist.name}
                    </button>
                  ))}
                </div>
                {userPlaylists.length === 0 && !creating ? <p className="playlist-menu__empty">Aucune playlist personnelle</p> : null}
                {creating ? (
                  <CreatePlaylistForm
                    onCreate={(name) => {
                      close();
                      props.onCreateWithAll(name);
                    }}
                    onCancel={() => setCreating(false)}
                  />
                ) : (
                  <button type="button" role="menuitem" className="playlist-menu__item" onClick={() => setCreating(true)}>
                    <Plus size={16} aria-hidden="true" />
                    Créer une nouvelle playlist
                  </button>
                )}
              </div>
            ) : null}
          </div>
          <button type="button" role="menuitem" className="playlist-menu__item" onClick={then(props.onQueueAll)}>
            <ListPlus size={16} aria-hidden="true" />
            Ajouter à la file d'attente
          </button>
          {showMembership ? (
            <button type="button" role="menuitem" className="playlist-menu__item" onClick={then(props.onToggleMembership)}>
              {isLiked ? <X size={16} aria-hidden="true" /> : <Check size={16} aria-hidden="true" />}
              {isLiked ? 'Retirer de la bibliothèque' : 'Ajouter à la bibliothèque'}
            </button>
          ) : null}
          <button type="button" role="menuitem" className="playlist-menu__item" onClick={then(props.onShare)}>
            <Share2 size={16} aria-hidden="true" />
            Partager
          </button>
          <div className="playlist-menu__divider" role="separator" />
          <span className="playlist-menu__tip" title={ownOnly}>
            <button
              type="button"
              role="menuitem"
              className="playlist-menu__item"
              disabled={!editable}
              title={ownOnly}
              onClick={then(props.onEdit)}
            >
              <Pencil size={16} aria-hidden="true" />
              Modifier les informations
            </button>
          </span>
          <span className="playlist-menu__tip" title={ownOnly}>
            <button
              type="button"
              role="menuitem"
              className="playlist-menu__item playlist-menu__item--danger"
              disabled={!editable}
              title={ownOnly}
              onClick={then(props.onDelete)}
            >
              <Trash2 size={16} aria-hidden="true" />
              Supprimer la playlist
            </button>
          </span>
        </div>
      ) : null}
    </div>
  );
}
