/**
 * "Mes playlists": a form that creates a playlist, then the liked curated playlists and the shop's own.
 * A row shows which playlist the playing track belongs to; rows do not navigate.
 */
import { useMemo, useState, type FormEvent } from 'react';
import { useNavigate } from '../router';
import { CONFIG } from '../../core/config';
import { findLocalGeneratedPlaylist } from '../../core/generatedPlaylists/localCatalogue';
import { NOTICES } from '../../core/notices/notices';
import { useLikedPlaylists } from '../../core/playlists/likedPlaylists';
import { useUserPlaylists } from '../../core/playlists/userPlaylists';
import { EmptyState } from '../components/EmptyState';
import { PLAYLIST_NAME_MAX } from '../playlist/CreatePlaylistForm';
import { Equalizer } from './Equalizer';
import { libraryPlaylistRows, trackCountText, type LibraryPlaylistRow } from './libraryPlaylists';

export interface PlaylistsPanelProps {
  /** The new playlist's name lives with the page. */
  draftName: string;
  onDraftNameChange: (name: string) => void;
  currentTrackId: number | null;
  isPlaying: boolean;
}

const REMOTE = /^https?:/;

function RowCover({ row }: { row: LibraryPlaylistRow }) {
  const [failed, setFailed] = useState<string | null>(null);
  const usable = row.cover !== null && row.cover !== failed && !(REMOTE.test(row.cover) && !CONFIG.remoteCovers);
  if (usable) {
    return (
      <img
        className="library-playlist__cover"
        src={row.cover as string}
        alt=""
        width={40}
        height={40}
        loading="lazy"
        decoding="async"
        onError={() => setFailed(row.cover)}
      />
    );
  }
  return (
    <span className="library-playlist__cover library-playlist__cover--block" style={{ background: row.color }} aria-hidden="true">
      {row.icon}
    </span>
  );
}

export function PlaylistsPanel({ draftName, onDraftNameChange, currentTrackId, isPlaying }: PlaylistsPanelProps) {
  const navigate = useNavigate();
  const { playlists, create } = useUserPlaylists();
  const { liked, toggle } = useLikedPlaylists();
  const rows = useMemo(() => libraryPlaylistRows(liked, playlists, findLocalGeneratedPlaylist), [liked, playlists]);

  const submit = (event: FormEvent<HTMLFormElement>) => {
    event.preventDefault();
    const name = draftName.trim();
    if (!name) return;
    create(name);
    NOTICES.playlistCreated(name);
    onDraftNameChange('');
  };

  return (
    <>
      <form className="library-create" onSubmit={submit}>
        <input
          type="text"
          className="library-create__field"
          placeholder="Nouvelle playlist..."
          aria-label="Nom de la nouvelle playlist"
          maxLength={PLAYLIST_NAME_MAX}
          value={draftName}
          onChange={(event) => onDraftNameChange(event.target.value)}
        />
        <button type="submit" className="button button--primary">
          Créer
        </button>
      </form>
      {rows.length === 0 ? (
        <EmptyState
          title="Aucune playlist"
          primaryAction={{ label: 'Découvrir les playlists Calmeria', onClick: () => navigate('/explorer') }}
        />
      ) : (
        <ul className="library-playlists" aria-label="Mes playlists">
          {rows.map((row) => {
            const playing = isPlaying && currentTrackId !== null && row.trackIds.includes(currentTrackId);
            return (
              <li key={`${row.kind}-${row.id}`} className={playing ? 'library-playlist playlist-row-playing' : 'library-playlist'}>
                <span className="library-playlist__art">
                  <RowCover row={row} />
                  {playing ? <Equalizer className="library-playlist__playing" /> : null}
                </span>
                <span className="library-playlist__text">
                  <span className="library-playlist__name">{row.name}</span>
                  <span className="library-playlist__count">{trackCountText(row.trackIds.length)}</span>
                </span>
                {row.kind !== 'user' ? (
                  <button
                    type="button"
                    className="library-row-action is-liked"
                    aria-label={`Retirer ${row.name} de votre bibliothèque`}
                    title="Retirer de la bibliothèque"
                    onClick={() => toggle(row.id, 'library-panel')}
                  >
                    ♥
                  </button>
                ) : null}
              </li>
            );
          })}
        </ul>
      )}
    </>
  );
}
