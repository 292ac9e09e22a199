/**
 * The home page's search bar: a field with recent searches, quick filter chips (genre, tempo, energy),
 * results in three groups and, where the web view can recognise speech, French voice input.
 *
 * Keyboard: the arrows move through the results, Enter chooses, Escape closes the panel; the chips and
 * the recent searches are buttons reached with Tab.
 */
import {
  useCallback,
  useDeferredValue,
  useEffect,
  useId,
  useMemo,
  useRef,
  useState,
  type KeyboardEvent,
  type MouseEvent as ReactMouseEvent,
} from 'react';
import { useSearchParams } from '../router';
import { Clock, Mic, MicOff, Search, X } from 'lucide-react';
import { useUserPlaylists } from '../../core/playlists/userPlaylists';
import { useAllTracks } from '../../core/composed/composedCatalogue';
import { CURATED_PLAYLISTS, TRACKS, genreName, type Track } from '../../core/tracks';
import { recordUsageEvent } from '../../core/usage/recorder';
import {
  ENERGY_CHIPS,
  NO_FILTERS,
  TEMPO_CHIPS,
  genreChips,
  hasActiveFilter,
  toggleGenre,
  toggleRange,
  type RangeChip,
  type SearchFilters,
} from './filters';
import { useInlineSearchEngine } from './inlineSearchEngine';
import type { SearchPlaylist } from './matchers';
import { addRecentSearch, removeRecentSearch, useRecentSearches } from './recentSearches';
import type { SearchGroups } from './results';
import { VOICE_LANG, useVoiceSearch, type SpeechRecognizerConstructor } from './useVoiceSearch';
import './search.css';

export const RESULTS_ID = 'searchbar-inline-results';
const DEFAULT_PLACEHOLDER = 'Rechercher tracks, playlists, genres…';
const GENRE_CHIPS = genreChips(TRACKS);
const NO_RESULTS: SearchGroups<string> = Object.freeze({ tracks: [], playlists: [], genres: [] });

export interface InlineSearchBarProps {
  onChooseTrack: (track: Track) => void;
  onChoosePlaylist: (playlist: SearchPlaylist) => void;
  /** Receives the genre's id (`bossa-nova`). */
  onChooseGenre: (genre: string) => void;
  placeholder?: string;
  /** The speech recogniser class; the web view's own by default (null: no voice input). */
  speechRecognizer?: SpeechRecognizerConstructor | null;
}

type Option =
  | { kind: 'track'; key: string; track: Track }
  | { kind: 'playlist'; key: string; playlist: SearchPlaylist }
  | { kind: 'genre'; key: string; genre: string };

function Chip({ label, active, onToggle }: { label: string; active: boolean; onToggle: () => void }) {
  return (
    <button
      type="button"
      className={active ? 'searchbar-inline__chip active' : 'searchbar-inline__chip'}
      aria-pressed={active}
      onClick={onToggle}
    >
      {label}
    </button>
  );
}

export function InlineSearchBar({
  onChooseTrack,
  onChoosePlaylist,
  onChooseGenre,
  placeholder = DEFAULT_PLACEHOLDER,
  speechRecognizer,
}: InlineSearchBarProps) {
  const [searchParams, setSearchParams] = useSearchParams();
  const [query, setQuery] = useState(() => searchParams.get('q') ?? '');
  const [open, setOpen] = useState(false);
  const [filters, setFilters] = useState<SearchFilters>(NO_FILTERS);
  const [highlight, setHighlight] = useState(-1);
  const recents = useRecentSearches();
  const barRef = useRef<HTMLDivElement>(null);
  const inputRef = useRef<HTMLInputElement>(null);
  const optionPrefix = useId();

  const onVoiceFinal = useCallback((spoken: string) => {
    if (spoken === '') return;
    setQuery(spoken);
    setOpen(true);
    recordUsageEvent('voice_search_used', { query: spoken, lang: VOICE_LANG });
  }, []);
  const voice = useVoiceSearch(onVoiceFinal, speechRecognizer);

  const filterActive = hasActiveFilter(filters);
  const queryBlank = query.trim() === '';
  // Null until the bar is first used (opened, or given a query): no results are known until then.
  const engine = useInlineSearchEngine(open || !queryBlank || filterActive);
  const { playlists: userPlaylists } = useUserPlaylists();
  const playlistMatcher = useMemo(
    () => engine?.createPlaylistMatcher<SearchPlaylist>([...CURATED_PLAYLISTS, ...userPlaylists]) ?? null,
    [engine, userPlaylists],
  );
  const deferredQuery = useDeferredValue(query);
  const allTracks = useAllTracks();
  const results = useMemo(
    () => (engine && playlistMatcher ? engine.inlineResults(deferredQuery, filters, allTracks, playlistMatcher) : NO_RESULTS),
    [engine, deferredQuery, filters, allTracks, playlistMatcher],
  );
  const options = useMemo<Option[]>(
    () => [
      ...results.tracks.map((track): Option => ({ kind: 'track', key: `t${track.id}`, track })),
      ...results.playlists.map((playlist): Option => ({ kind: 'playlist', key: `p${playlist.id}`, playlist })),
      ...results.genres.map((genre): Option => ({ kind: 'genre', key: `g${genre}`, genre })),
    ],
    [results],
  );
  const [highlightedFor, setHighlightedFor] = useState(options);
  if (highlightedFor !== options) {
    setHighlightedFor(options);
    setHighlight(-1);
  }

  const showRecents = queryBlank && !filterActive && recents.length > 0;
  const panelShown = open && (!queryBlank || filterActive || recents.length > 0);

  // A mouse press outside the bar closes the panel.
  useEffect(() => {
    if (!open) return;
    const onPress = (event: MouseEvent) => {
      if (barRef.current && event.target instanceof Node && !barRef.current.contains(event.target)) setOpen(false);
    };
    document.addEventListener('mousedown', onPress);
    return () => document.removeEventListener('mousedown', onPress);
  }, [open]);

  const finish = () => {
    setQuery('');
    setOpen(false);
  };

  const choose = (option: Option) => {
    if (option.kind === 'track') {
      const typed = query.trim();
      addRecentSearch(typed || option.track.title);
      if (typed) {
        setSearchParams(
          (previous) => {
            const next = new URLSearchParams(previous);
            next.set('q', typed);
            return next;
          },
          { replace: true },
        );
      }
      finish();
      onChooseTrack(option.track);
    } else if (option.kind === 'playlist') {
      addRecentSearch(query);
      finish();
      onChoosePlaylist(option.playlist);
    } else {
      addRecentSearch(genreName(option.genre));
      finish();
      onChooseGenre(option.genre);
    }
  };

  const applyFilters = (next: SearchFilters, type: 'genre' | 'bpm' | 'energy', value: string, active: boolean) => {
    setFilters(next);
    setOpen(true);
    recordUsageEvent('chip_filter_applied', { type, value, active });
  };

  const rangeChips = (group: 'tempo' | 'energy', chips: readonly RangeChip[]) =>
    chips.map((chip) => {
      const active = filters[group] === chip.id;
      return (
        <Chip
          key={`${group}-${chip.id}`}
          label={chip.label}
          active={active}
          onToggle={() => applyFilters(toggleRange(filters, group, chip.id), group === 'tempo' ? 'bpm' : 'energy', chip.id, !active)}
        />
      );
    });

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.nativeEvent.isComposing) return;
    if (event.key === 'Escape') {
      if (panelShown) event.preventDefault();
      setOpen(false);
      return;
    }
    if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
      event.preventDefault();
      setOpen(true);
      if (options.length === 0) return;
      // Down from the field goes to the first result; up from the first result goes back to the field.
      const last = options.length - 1;
      setHighlight((index) => (event.key === 'ArrowDown' ? Math.min(last, index + 1) : Math.max(-1, index - 1)));
      return;
    }
    if (event.key === 'Enter' && panelShown && options[highlight]) {
      event.preventDefault();
      choose(options[highlight]);
    }
  };

  const optionId = (index: number) => `${optionPrefix}-option-${index}`;
  const optionProps = (index: number) => ({
    id: optionId(index),
    role: 'option' as const,
    'aria-selected': index === highlight,
    className: index === highlight ? 'searchbar-inline__option active' : 'searchbar-inline__option',
    onMouseDown: (event: ReactMouseEvent) => event.preventDefault(),
    onClick: () => choose(options[index]),
  });

  const shown = voice.interim || query;
  let index = -1;
  return (
    <div className="searchbar-inline" data-tour="search-bar" ref={barRef}>
      <div
        className={voice.listening ? 'searchbar-inline__field listening' : 'searchbar-inline__field'}
        role="combobox"
        aria-expanded={panelShown}
        aria-controls={RESULTS_ID}
        aria-haspopup="listbox"
      >
        <Search size={18} aria-hidden="true" className="searchbar-inline__icon" />
        <input
          ref={inputRef}
          className="searchbar-inline__input"
          type="text"
          aria-label="Rechercher"
          aria-autocomplete="list"
          aria-controls={RESULTS_ID}
          aria-activedescendant={panelShown && highlight >= 0 ? optionId(highlight) : undefined}
          autoComplete="off"
          spellCheck={false}
          placeholder={voice.listening ? 'Écoute en cours…' : placeholder}
          value={shown}
          onChange={(event) => {
            setQuery(event.target.value);
            setOpen(true);
          }}
          onFocus={() => setOpen(true)}
          onKeyDown={onKeyDown}
        />
        {shown !== '' ? (
          <button
            type="button"
            className="searchbar-inline__button"
            aria-label="Effacer"
            onClick={() => {
              setQuery('');
              inputRef.current?.focus();
            }}
          >
            <X size={16} aria-hidden="true" />
          </button>
        ) : null}
        {voice.supported ? (
          <button
            type="button"
            className={voice.listening ? 'searchbar-inline__button active' : 'searchbar-inline__button'}
            aria-label={voice.listening ? 'Arrêter la recherche vocale' : 'Recherche vocale'}
            title={voice.listening ? 'Arrêter' : 'Recherche vocale (FR)'}
            onClick={voice.toggle}
          >
            {voice.listening ? <MicOff size={18} aria-hidden="true" /> : <Mic size={18} aria-hidden="true" />}
          </button>
        ) : null}
      </div>
      {voice.error ? (
        <p className="searchbar-inline__error" role="alert">
          {voice.error}
        </p>
      ) : null}
      {panelShown ? (
        <div className="searchbar-inline__results" id={RESULTS_ID} role="listbox" aria-label="Résultats de recherche">
          {showRecents ? (
            <div className="searchbar-inline__section" role="group" aria-label="Recherches récentes">
              <p className="searchbar-inline__section-title">Recherches récentes</p>
              {recents.map((recent) => (
                <div key={recent} className="searchbar-inline__recent">
                  <button
                    type="button"
                    className="searchbar-inline__recent-choose"
                    onClick={() => {
                      setQuery(recent);
                      setOpen(true);
                      inputRef.current?.focus();
                    }}
                  >
                    <Clock size={14} aria-hidden="true" />
                    <span>{recent}</span>
                  </button>
                  <button
                    type="button"
                    className="searchbar-inline__button searchbar-inline__recent-remove"
                    aria-label={`Supprimer "${recent}" des recherches récentes`}
                    onClick={() => removeRecentSearch(recent)}
                  >
                    <X size={14} aria-hidden="true" />
                  </button>
                </div>
              ))}
            </div>
          ) : null}

          <div className="searchbar-inline__section">
            <div className="searchbar-inline__section-header">
              <p className="searchbar-inline__section-title">Filtres</p>
              {filterActive ? (
                <button
                  type="button"
                  className="searchbar-inline__link"
                  aria-label="Effacer tous les filtres"
                  onClick={() => {
                    setFilters(NO_FILTERS);
                    inputRef.current?.focus();
                  }}
                >
                  Effacer
                </button>
              ) : null}
            </div>
            <div className="searchbar-inline__chips" role="group" aria-label="Filtres">
              {GENRE_CHIPS.map((genre) => {
                const active = filters.genres.includes(genre);
                return (
                  <Chip
                    key={`genre-${genre}`}
                    label={genreName(genre)}
                    active={active}
                    onToggle={() => applyFilters(toggleGenre(filters, genre), 'genre', genre, !active)}
                  />
                );
              })}
              {rangeChips('tempo', TEMPO_CHIPS)}
              {rangeChips('energy', ENERGY_CHIPS)}
            </div>
          </div>

          {engine && !showRecents && options.length === 0 ? (
            <p className="searchbar-inline__message" role="status">
              {filterActive ? 'Aucun résultat avec ces filtres' : `Aucun résultat pour "${query.trim()}"`}
            </p>
          ) : null}

          {results.tracks.length > 0 ? (
            <div className="searchbar-inline__section" role="group" aria-label="Tracks">
              <p className="searchbar-inline__section-title">{filterActive ? 'Tracks (filtré)' : 'Tracks'}</p>
              {results.tracks.map((track) => {
                index += 1;
                return (
                  <div key={`t${track.id}`} {...optionProps(index)}>
                    <span>{track.title}</span>
                    <span className="searchbar-inline__option-detail">
                      {track.artist} · {genreName(track.genre)}
                    </span>
                  </div>
                );
              })}
            </div>
          ) : null}
          {results.playlists.length > 0 ? (
            <div className="searchbar-inline__section" role="group" aria-label="Playlists">
              <p className="searchbar-inline__section-title">Playlists</p>
              {results.playlists.map((playlist) => {
                index += 1;
                return (
                  <div key={`p${playlist.id}`} {...optionProps(index)}>
                    <span>{playlist.name}</span>
                  </div>
                );
              })}
            </div>
          ) : null}
          {results.genres.length > 0 ? (
            <div className="searchbar-inline__section" role="group" aria-label="Genres">
              <p className="searchbar-inline__section-title">Genres</p>
              {results.genres.map((genre) => {
                index += 1;
                return (
                  <div key={`g${genre}`} {...optionProps(index)}>
                    <span>{genreName(genre)}</span>
                  </div>
                );
              })}
            </div>
          ) : null}
        </div>
      ) : null}
    </div>
  );
}

export default InlineSearchBar;
