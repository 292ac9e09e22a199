/**
 * `/browse`: every catalogue track in a grid, narrowed by a genre chip and a text. Both live in the
 * page's address (`genre`, `q`) so that a reload or a step back finds the same list.
 */
import { Search } from 'lucide-react';
import { useMemo } from 'react';
import { useSearchParams } from '../router';
import { usePlayer } from '../../core/player/PlayerProvider';
import { useAllTracks } from '../../core/composed/composedCatalogue';
import { GENRES } from '../../core/tracks';
import { Cover } from '../Cover';
import { EmptyState } from '../components/EmptyState';
import { browseTracks } from '../explorer/catalogueFilters';
import '../explorer/explorer.css';
import { NewCompositionMark } from '../components/NewCompositionMark';

export default function BrowseView() {
  const [params, setParams] = useSearchParams();
  const { playTrack } = usePlayer();
  const genre = params.get('genre') || 'all';
  const text = params.get('q') ?? '';
  const all = useAllTracks();
  const tracks = useMemo(() => browseTracks(all, genre, text), [all, genre, text]);

  const update = (name: string, value: string, empty: string) =>
    setParams(
      (current) => {
        const next = new URLSearchParams(current);
        if (value === empty) next.delete(name);
        else next.set(name, value);
        return next;
      },
      { replace: true },
    );

  return (
    <div className="browse">
      <header className="browse__header">
        <h1>Explorer</h1>
        <label className="explorer-search">
          <Search size={18} aria-hidden="true" />
          <input
            type="search"
            value={text}
            placeholder="Rechercher un morceau, un genre..."
            aria-label="Rechercher un morceau, un genre"
            onChange={(event) => update('q', event.target.value, '')}
          />
        </label>
      </header>
      <div className="explorer-chips" role="group" aria-label="Genres">
        {GENRES.map((entry) => (
          <button
            key={entry.id}
            type="button"
            className={`explorer-chip${entry.id === genre ? ' active' : ''}`}
            aria-pressed={entry.id === genre}
            onClick={() => update('genre', entry.id, 'all')}
          >
            {entry.icon} {entry.name}
          </button>
        ))}
      </div>
      {tracks.length === 0 ? (
        <EmptyState variant="browse" title="Aucun morceau trouvé" />
      ) : (
        <div className="browse-grid">
          {tracks.map((track, index) => (
            <button key={track.id} type="button" className="browse-card" onClick={() => playTrack(track, tracks, index)}>
              <span className="browse-card__art">
                <Cover src={track.cover} name={track.title} className="browse-card__cover" />
                <span className="browse-card__overlay" aria-hidden="true">
                  ▶
                </span>
                <span className="browse-card__bpm">{track.bpm} BPM</span>
              </span>
              <span className="browse-card__title">
                {track.title}
                <NewCompositionMark track={track} />
              </span>
              <span className="browse-card__subgenre">{track.subgenre}</span>
            </button>
          ))}
        </div>
      )}
    </div>
  );
}
