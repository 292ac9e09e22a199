/**
 * "Plus de …": cards of the curated playlists closest to the one shown. A card opens its playlist; the
 * "▶" on its cover plays it from the first track.
 */
import { useMemo, type KeyboardEvent } from 'react';
import { useNavigate } from '../router';
import { curatedPlayList } from '../../core/composed/composedCatalogue';
import { CURATED_PLAYLISTS, tracksForIds, type CuratedPlaylist, type Track } from '../../core/tracks';
import { PlaylistCover } from '../components/PlaylistCover';
import type { ShownPlaylist } from './shownPlaylist';
import { similarHeading, similarPlaylists } from './similarPlaylists';

export interface SimilarPlaylistsProps {
  shown: ShownPlaylist;
  onPlay: (tracks: Track[]) => void;
}

function scrollToTop(): void {
  try {
    window.scrollTo({ top: 0, behavior: 'smooth' });
  } catch {
    // a window that cannot scroll stays where it is
  }
}

function SimilarCard({ playlist, onOpen, onPlay }: { playlist: CuratedPlaylist; onOpen: () => void; onPlay: (tracks: Track[]) => void }) {
  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.target !== event.currentTarget) return;
    if (event.key === 'Enter' || event.key === ' ') {
      event.preventDefault();
      onOpen();
    }
  };
  return (
    <div
      className="similar-card"
      role="button"
      tabIndex={0}
      aria-label={`Ouvrir la playlist ${playlist.name}`}
      onClick={(event) => {
        // The play button's clicks are its own; they still reach the document, which unlocks the sound.
        if (event.target instanceof Element && event.target.closest('.similar-card__play')) return;
        onOpen();
      }}
      onKeyDown={onKeyDown}
    >
      <div className="similar-card__cover">
        <PlaylistCover
          cover={playlist.cover}
          name={playlist.name}
          icon={playlist.icon}
          size={180}
          style={{ width: '100%', height: 'auto' }}
        />
        <button
          type="button"
          className="similar-card__play"
          aria-label={`Lecture ${playlist.name}`}
          onClick={() => {
            const tracks = curatedPlayList(tracksForIds(playlist.trackIds), playlist);
            if (tracks.length > 0) onPlay(tracks);
            else onOpen();
          }}
        >
          ▶
        </button>
      </div>
      <span className="similar-card__name">{playlist.name}</span>
      <span className="similar-card__description">{playlist.description}</span>
    </div>
  );
}

export function SimilarPlaylists({ shown, onPlay }: SimilarPlaylistsProps) {
  const navigate = useNavigate();
  const similar = useMemo(() => similarPlaylists(shown, CURATED_PLAYLISTS), [shown]);
  if (similar.length === 0) return null;
  return (
    <section className="playlist-recos" aria-labelledby="playlist-recos-heading">
      <h2 id="playlist-recos-heading" className="playlist-recos__heading">
        {similarHeading(shown)}
      </h2>
      <p className="playlist-recos__subtitle">Recommandé pour vous selon les ambiances de cette playlist</p>
      <div className="playlist-recos__grid">
        {similar.map((playlist) => (
          <SimilarCard
            key={playlist.id}
            playlist={playlist}
            onPlay={onPlay}
            onOpen={() => {
              navigate(`/playlist/${playlist.id}`);
              scrollToTop();
            }}
          />
        ))}
      </div>
    </section>
  );
}
