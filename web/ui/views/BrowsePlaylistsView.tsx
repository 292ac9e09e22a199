/**
 * `/playlists`: every curated playlist with a text search and three groups of filter chips, and the
 * shop's own playlists while nothing filters. The filters live in the page's address (`q`, `type`,
 * `genre`, `mood`), so that a reload or coming back from a playlist finds them as they were.
 */
import { ArrowLeft, Search, X } from 'lucide-react';
import { useMemo } from 'react';
import { Link, useNavigate, useSearchParams } from '../router';
import { usePlayer } from '../../core/player/PlayerProvider';
import { useAllPlaylists } from '../../core/playlists/allPlaylists';
import { curatedPlayList } from '../../core/composed/composedCatalogue';
import { CURATED_PLAYLISTS, tracksForIds, type CuratedPlaylist } from '../../core/tracks';
import { Cover } from '../Cover';
import {
  FACET_GROUPS,
  NO_FILTERS,
  facetLabel,
  facetValues,
  filtersFromParams,
  isFiltering,
  matchPlaylists,
  paramsFromFilters,
  playlistCountLine,
  toggleFacet,
  type PlaylistFilters,
} from '../explorer/catalogueFilters';
import '../explorer/explorer.css';

const playlistAddress = (id: string) => `/playlist/${encodeURIComponent(id)}`;

export default function BrowsePlaylistsView() {
  const navigate = useNavigate();
  const [params, setParams] = useSearchParams();
  const { playTrack } = usePlayer();
  const { user } = useAllPlaylists();
  const filters = useMemo(() => filtersFromParams(params), [params]);
  const filtering = isFiltering(filters);
  const matching = useMemo(() => matchPlaylists(CURATED_PLAYLISTS, filters), [filters]);
  const chipGroups = useMemo(
    () =>
      FACET_GROUPS.map((entry) => ({ ...entry, values: facetValues(CURATED_PLAYLISTS, entry.group) })).filter(
        (entry) => entry.values.length > 0,
      ),
    [],
  );

  const setFilters = (next: PlaylistFilters) => setParams(paramsFromFilters(next), { replace: true });
  const clearAll = () => setFilters(NO_FILTERS);
  const openPlaylist = (id: string) => navigate(playlistAddress(id));
  const playPlaylist = (playlist: CuratedPlaylist) => {
    const tracks = curatedPlayList(tracksForIds(playlist.trackIds), playlist);
    if (tracks.length === 0) openPlaylist(playlist.id);
    else playTrack(tracks[0], tracks, 0);
  };

  return (
    <div className="browse-playlists">
      <header className="browse-playlists__header">
        <button type="button" className="icon-button" aria-label="Retour" onClick={() => navigate(-1)}>
          <ArrowLeft size={20} aria-hidden="true" />
        </button>
        <div>
          <h1>Toutes les playlists</h1>
          <p className="explorer__line">{playlistCountLine(matching.length, user.length, filtering)}</p>
        </div>
      </header>

      <div className="explorer-search explorer-search--wide">
        <Search size={18} aria-hidden="true" />
        <input
          type="search"
          value={filters.search}
          placeholder="Rechercher une playlist…"
          aria-label="Rechercher une playlist"
          onChange={(event) => setFilters({ ...filters, search: event.target.value })}
        />
        {filters.search ? (
          <button
            type="button"
            className="icon-button explorer-search__clear"
            aria-label="Effacer la recherche"
            onClick={() => setFilters({ ...filters, search: '' })}
          >
            <X size={16} aria-hidden="true" />
          </button>
        ) : null}
      </div>

      {chipGroups.map(({ group, title, values }) => (
        <div key={group} className="explorer-chip-group" role="group" aria-label={title}>
          <span className="explorer-chip-group__title">{title}</span>
          <div className="explorer-chips">
            {values.map((value) => {
              const active = filters[group].includes(value);
              return (
                <button
                  key={value}
                  type="button"
                  className={`explorer-chip${active ? ' is-active' : ''}`}
                  aria-pressed={active}
                  onClick={() => setFilters(toggleFacet(filters, group, value))}
                >
                  {facetLabel(group, value)}
                </button>
              );
            })}
          </div>
        </div>
      ))}

      {filtering ? (
        <button type="button" className="button browse-playlists__clear" onClick={clearAll}>
          Effacer tous les filtres
        </button>
      ) : null}

      {!filtering && user.length > 0 ? (
        <section className="explorer__section" aria-labelledby="mes-playlists">
          <h2 id="mes-playlists">Mes playlists</h2>
          <div className="explorer-playlist-grid">
            {user.map((item) => (
              <Link key={item.id} className="explorer-playlist-card" to={playlistAddress(item.id)}>
                <Cover name={item.id} size={200} className="explorer-playlist-card__cover" />
                <span className="explorer-playlist-card__name">{item.name}</span>
                <span className="explorer-playlist-card__description">Playlist personnelle</span>
              </Link>
            ))}
          </div>
        </section>
      ) : null}

      <section className="explorer__section" aria-label="Catalogue">
        {!filtering ? <h2>Catalogue</h2> : null}
        {matching.length === 0 ? (
          <div className="browse-playlists__empty" role="status">
            <p>Aucune playlist ne correspond à vos filtres.</p>
            <button type="button" className="button button--primary" onClick={clearAll}>
              Réinitialiser
            </button>
          </div>
        ) : (
          <div className="explorer-playlist-grid">
            {matching.map((playlist) => (
              <div key={playlist.id} className="explorer-playlist-card">
                <Link className="explorer-playlist-card__link" to={playlistAddress(playlist.id)}>
                  <Cover
                    src={playlist.cover}
                    name={playlist.name}
                    icon={playlist.icon}
                    size={200}
                    className="explorer-playlist-card__cover"
                  />
                  <span className="explorer-playlist-card__name">{playlist.name}</span>
                  <span className="explorer-playlist-card__description">{playlist.description}</span>
                </Link>
                <button
                  type="button"
                  className="explorer-playlist-card__play"
                  aria-label={`Lecture ${playlist.name}`}
                  onClick={() => playPlaylist(playlist)}
                >
                  ▶
                </button>
              </div>
            ))}
          </div>
        )}
      </section>
    </div>
  );
}
