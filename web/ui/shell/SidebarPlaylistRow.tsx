// One of the user's playlists in the sidebar: its drag handle and its link. The sortable list gives the
// handle its drag listeners; until that list is loaded the same row is drawn without them.
import type { ButtonHTMLAttributes, CSSProperties, Ref } from 'react';
import { GripVertical } from 'lucide-react';
import { Link } from '../router';
import { PlaylistCover } from '../components/PlaylistCover';
import type { SidebarPlaylist } from './libraryPort';

export interface SidebarPlaylistRowProps {
  playlist: SidebarPlaylist;
  current: boolean;
  onOpen: (playlist: SidebarPlaylist) => void;
  rowRef?: Ref<HTMLLIElement>;
  rowStyle?: CSSProperties;
  handleRef?: Ref<HTMLButtonElement>;
  handleProps?: ButtonHTMLAttributes<HTMLButtonElement>;
}

export function SidebarPlaylistRow({ playlist, current, onOpen, rowRef, rowStyle, handleRef, handleProps }: SidebarPlaylistRowProps) {
  return (
    <li ref={rowRef} className="sidebar-row sidebar-row--sortable" style={rowStyle ?? { opacity: 1 }}>
      <button type="button" ref={handleRef} className="sidebar-row__handle" {...handleProps} aria-label={`Réordonner ${playlist.name}`}>
        <GripVertical size={14} aria-hidden="true" />
      </button>
      <Link
        to={`/playlist/${playlist.id}`}
        className={current ? 'sidebar-row__link active' : 'sidebar-row__link'}
        aria-current={current ? 'page' : undefined}
        onClick={() => onOpen(playlist)}
      >
        <PlaylistCover cover={playlist.cover} name={playlist.name} size={32} />
        <span className="sidebar-row__text">
          <span className="sidebar-row__name">{playlist.name}</span>
          {playlist.description ? <span className="sidebar-row__description">{playlist.description}</span> : null}
        </span>
      </Link>
    </li>
  );
}
