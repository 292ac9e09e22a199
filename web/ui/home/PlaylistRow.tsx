/**
 * The page's playlists: a heading that names the selected business, the way to every playlist, and a
 * horizontally scrolling row of cards. A card opens its playlist with its generated track list; the "▶"
 * on its cover opens it and plays that list.
 */
import type { KeyboardEvent } from 'react';
import { PlaylistCover } from '../components/PlaylistCover';
import type { HomePlaylist } from './homePlaylists';

export const ROW_LENGTH = 12;

export interface PlaylistRowProps {
  heading: string;
  playlists: readonly HomePlaylist[];
  filtered: boolean;
  onShowAll: () => void;
  onClearFilter: () => void;
  onOpen: (playlist: HomePlaylist) => void;
  onPlay: (playlist: HomePlaylist) => void;
}

function PlaylistCard({ playlist, onOpen, onPlay }: { playlist: HomePlaylist; onOpen: () => void; onPlay: () => void }) {
  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.target !== event.currentTarget) return;
    if (event.key === 'Enter' || event.key === ' ') {
      event.preventDefault();
      onOpen();
    }
  };
  return (
    <div
      className="home-playlist-card"
      role="button"
      tabIndex={0}
      aria-label={`Ouvrir la playlist ${playlist.name}`}
      onClick={(event) => {
        // The cover's play button handles its own clicks.
        if (event.target instanceof Element && event.target.closest('.home-playlist-card__play')) return;
        onOpen();
      }}
      onKeyDown={onKeyDown}
    >
      <div className="home-playlist-card__cover">
        <PlaylistCover cover={playlist.cover} name={playlist.name} icon={playlist.icon} size={200} />
        <button type="button" className="home-playlist-card__play" aria-label={`Lecture ${playlist.name}`} onClick={onPlay}>
          ▶
        </button>
      </div>
      <span className="home-playlist-card__name">{playlist.name}</span>
      <span className="home-playlist-card__description">{playlist.description}</span>
    </div>
  );
}

export function PlaylistRow({ heading, playlists, filtered, onShowAll, onClearFilter, onOpen, onPlay }: PlaylistRowProps) {
  return (
    <section className="home-section" aria-labelledby="home-playlists-heading">
      <div className="home-section__header">
        <h2 id="home-playlists-heading" className="home-section__title">
          {heading}
        </h2>
        <div className="home-section__actions">
          {filtered ? (
            <button type="button" className="home-link-button" onClick={onClearFilter}>
              ✕ Voir toutes les playlists
            </button>
          ) : null}
          <button type="button" className="home-link-button" onClick={onShowAll}>
            Tout afficher
          </button>
        </div>
      </div>
      <div className="home-playlist-row">
        {playlists.slice(0, ROW_LENGTH).map((playlist) => (
          <PlaylistCard key={playlist.id} playlist={playlist} onOpen={() => onOpen(playlist)} onPlay={() => onPlay(playlist)} />
        ))}
      </div>
    </section>
  );
}
