/**
 * `/explorer`: editorial shelves over the catalogue and the tracks composed on this computer, or with `?genre=` the tracks of one genre.
 * Derived lists are computed once per visit; the season is read when the page renders.
 */
import { useMemo } from 'react';
import { Link, useNavigate, useSearchParams } from '../router';
import { usePlayer } from '../../core/player/PlayerProvider';
import { useAllTracks } from '../../core/composed/composedCatalogue';
import { CURATED_PLAYLISTS, type CuratedPlaylist, type Track } from '../../core/tracks';
import { Cover } from '../Cover';
import { explorerGenres, newestTracks, seasonalTracks, seasonOf, tracksOfGenre } from '../explorer/catalogueFilters';
import { TrackCard } from '../explorer/TrackCard';
import '../explorer/explorer.css';

const genreAddress = (genre: string) => `/explorer?genre=${encodeURIComponent(genre)}`;

export default function ExplorerView() {
  const [params] = useSearchParams();
  const genre = params.get('genre');
  return genre ? <GenrePage genre={genre} /> : <Shelves />;
}

function usePlayAlone(): (track: Track) => void {
  const { playTrack } = usePlayer();
  return (track) => playTrack(track, [track], 0);
}

function GenrePage({ genre }: { genre: string }) {
  const navigate = useNavigate();
  const { isLiked, toggleLike } = usePlayer();
  const playAlone = usePlayAlone();
  const all = useAllTracks();
  const tracks = useMemo(() => tracksOfGenre(all, genre), [all, genre]);
  return (
    <div className="explorer explorer--genre">
      <header className="explorer__genre-header">
        <button type="button" className="button explorer__back" onClick={() => navigate('/explorer')}>
          ← Retour Explorer
        </button>
        <h1>Genre : {genre}</h1>
        <p className="explorer__line">{tracks.length} tracks</p>
      </header>
      <div className="explorer-track-grid">
        {tracks.map((track) => (
          <TrackCard key={track.id} track={track} onPlay={playAlone} like={{ liked: isLiked(track.id), onToggle: toggleLike }} />
        ))}
      </div>
    </div>
  );
}

function Shelves() {
  const playAlone = usePlayAlone();
  const all = useAllTracks();
  const genres = useMemo(() => explorerGenres(all), [all]);
  const newest = useMemo(() => newestTracks(all).slice(0, 12), [all]);
  const season = seasonOf(new Date());
  const seasonal = useMemo(() => seasonalTracks(all, season), [all, season]);
  return (
    <div className="explorer">
      <h1 className="visually-hidden">Explorer</h1>
      <section className="explorer__section" aria-label="Highlights">
        <h2>À la une</h2>
        <div className="explorer-shelf">
          {CURATED_PLAYLISTS.slice(0, 5).map((playlist) => (
            <PlaylistTile key={playlist.id} playlist={playlist} size={300} variant="large" />
          ))}
        </div>
      </section>
      <section className="explorer__section" aria-label="Sélections de la semaine">
        <div className="explorer__section-head">
          <h2>Sélections de la semaine</h2>
          <Link className="explorer__see-all" to="/playlists">
            Tout afficher
          </Link>
        </div>
        <div className="explorer-shelf">
          {CURATED_PLAYLISTS.slice(0, 6).map((playlist) => (
            <PlaylistTile key={playlist.id} playlist={playlist} size={150} variant="small" />
          ))}
        </div>
      </section>
      <section className="explorer__section" aria-label="Nouveautés IA">
        <h2>Nouveautés IA</h2>
        <p className="explorer__line">Les 20 dernières tracks ajoutées</p>
        <div className="explorer-track-grid">
          {newest.map((track) => (
            <TrackCard key={track.id} track={track} onPlay={playAlone} />
          ))}
        </div>
      </section>
      <section className="explorer__section" aria-label="Essentiels par genre">
        <h2>Essentiels par genre</h2>
        <div className="explorer-genres">
          {genres.slice(0, 10).map((genre) => (
            <Link key={genre} className="button explorer-genre" to={genreAddress(genre)}>
              {genre}
            </Link>
          ))}
        </div>
      </section>
      <section className="explorer__section" aria-label={`Sélection ${season.label}`}>
        <h2>Saisonnières — {season.label}</h2>
        <p className="explorer__line">{season.description}</p>
        {seasonal.length > 0 ? (
          <div className="explorer-track-grid">
            {seasonal.map((track) => (
              <TrackCard key={track.id} track={track} onPlay={playAlone} />
            ))}
          </div>
        ) : null}
      </section>
      <section className="explorer__section" aria-label="Toutes les catégories">
        <h2>Toutes les catégories</h2>
        <div className="explorer-genres">
          {genres.map((genre) => (
            <Link key={genre} className="button explorer-genre explorer-genre--secondary" to={genreAddress(genre)}>
              {genre}
            </Link>
          ))}
        </div>
      </section>
    </div>
  );
}

function PlaylistTile({ playlist, size, variant }: { playlist: CuratedPlaylist; size: number; variant: 'large' | 'small' }) {
  return (
    <Link className={`explorer-tile explorer-tile--${variant}`} to={`/playlist/${encodeURIComponent(playlist.id)}`} style={{ width: size }}>
      <Cover src={playlist.cover} name={playlist.name} icon={playlist.icon} size={size} className="explorer-tile__cover" />
      <span className="explorer-tile__name">{playlist.name}</span>
    </Link>
  );
}
