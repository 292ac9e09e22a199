// The coloured top of a playlist page: cover, label, name, description and the length of the list.
import type { Track } from '../../core/tracks';
import { PlaylistCover } from '../components/PlaylistCover';
import { summaryLine, type ShownPlaylist } from './shownPlaylist';

export function headerBackground(color: string | null): string {
  return `linear-gradient(135deg, ${color ?? 'var(--accent)'} 0%, var(--bg-main) 100%)`;
}

export function PlaylistHeader({ playlist, tracks }: { playlist: ShownPlaylist; tracks: readonly Track[] }) {
  return (
    <header className="playlist-header" style={{ background: headerBackground(playlist.color) }}>
      <PlaylistCover className="playlist-header__cover" cover={playlist.cover} name={playlist.name} icon={playlist.icon} size={200} />
      <div className="playlist-header__text">
        <span className="playlist-header__label">PLAYLIST</span>
        <h1 className="playlist-header__name">{playlist.name}</h1>
        {playlist.description ? <p className="playlist-header__description">{playlist.description}</p> : null}
        <p className="playlist-header__summary">{summaryLine(tracks)}</p>
      </div>
    </header>
  );
}
