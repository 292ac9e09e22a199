/**
 * The search palette: a command palette over the catalogue's tracks, the playlists (the catalogue's and
 * the shop's own) and the genres. Arrows, Home, End, Ctrl+N / Ctrl+J / Ctrl+P move the highlight, Enter
 * chooses, Escape or a click on the dimmed backdrop closes it and gives the focus back.
 *
 * It stays mounted for the life of the application so that its matchers are built once; while closed it
 * renders nothing and forgets its query.
 */
import { useDeferredValue, useEffect, useId, useMemo, useRef, useState, type KeyboardEvent } from 'react';
import { Dialog, VisuallyHidden } from 'radix-ui';
import { Search } from 'lucide-react';
import { useAllTracks } from '../../core/composed/composedCatalogue';
import { CURATED_PLAYLISTS, GENRES, type Genre, type Track } from '../../core/tracks';
import { useUserPlaylists } from '../../core/playlists/userPlaylists';
import { createGenreMatcher, createPlaylistMatcher, createTrackMatcher, type SearchPlaylist } from './matchers';
import { paletteResults, type PaletteMatchers, type SearchGroups } from './results';
import './search.css';

export interface SearchModalProps {
  open: boolean;
  onClose: () => void;
  /** Plays the track alone. */
  onPlayTrack: (track: Track) => void;
  /** Makes the playlist current and opens its page. */
  onOpenPlaylist: (playlist: SearchPlaylist) => void;
  /** Opens the explorer on the genre. */
  onOpenGenre: (genre: Genre) => void;
}

type PaletteItem =
  | { kind: 'track'; key: string; label: string; track: Track }
  | { kind: 'playlist'; key: string; label: string; playlist: SearchPlaylist }
  | { kind: 'genre'; key: string; label: string; genre: Genre };

interface PaletteGroup {
  title: string;
  items: PaletteItem[];
}

function toGroups(results: SearchGroups<Genre>): PaletteGroup[] {
  const groups: PaletteGroup[] = [
    {
      title: 'Tracks',
      items: results.tracks.map((track) => ({ kind: 'track', key: `t${track.id}`, label: `🎵 ${track.title} — ${track.artist}`, track })),
    },
    {
      title: 'Playlists',
      items: results.playlists.map((playlist) => ({ kind: 'playlist', key: `p${playlist.id}`, label: `📀 ${playlist.name}`, playlist })),
    },
    {
      title: 'Genres',
      items: results.genres.map((genre) => ({ kind: 'genre', key: `g${genre.id}`, label: `🎼 ${genre.name}`, genre })),
    },
  ];
  return groups.filter((group) => group.items.length > 0);
}

/** The key that moves the highlight, as a step (±1) or an end ('first', 'last'); null for any other key. */
export function highlightMove(event: Pick<KeyboardEvent, 'key' | 'ctrlKey' | 'metaKey' | 'altKey'>): 1 | -1 | 'first' | 'last' | null {
  if (event.altKey || event.metaKey) return null;
  if (event.ctrlKey) {
    if (event.key === 'n' || event.key === 'j') return 1;
    if (event.key === 'p') return -1;
    return null;
  }
  switch (event.key) {
    case 'ArrowDown':
      return 1;
    case 'ArrowUp':
      return -1;
    case 'Home':
      return 'first';
    case 'End':
      return 'last';
    default:
      return null;
  }
}

function PaletteBody({
  matchers,
  onClose,
  onPlayTrack,
  onOpenPlaylist,
  onOpenGenre,
}: Omit<SearchModalProps, 'open'> & { matchers: PaletteMatchers }) {
  const [query, setQuery] = useState('');
  const deferredQuery = useDeferredValue(query);
  const groups = useMemo(() => toGroups(paletteResults(matchers, deferredQuery)), [matchers, deferredQuery]);
  const items = useMemo(() => groups.flatMap((group) => group.items), [groups]);
  const [highlight, setHighlight] = useState(0);
  const [highlightedFor, setHighlightedFor] = useState(items);
  // A new result list starts from its first item.
  if (highlightedFor !== items) {
    setHighlightedFor(items);
    setHighlight(0);
  }
  const listId = useId();
  const optionId = (index: number) => `${listId}-option-${index}`;
  const listRef = useRef<HTMLDivElement>(null);

  useEffect(() => {
    listRef.current?.querySelector(`[data-index="${highlight}"]`)?.scrollIntoView({ block: 'nearest' });
  }, [highlight]);

  const choose = (item: PaletteItem | undefined) => {
    if (!item) return;
    if (item.kind === 'track') onPlayTrack(item.track);
    else if (item.kind === 'playlist') onOpenPlaylist(item.playlist);
    else onOpenGenre(item.genre);
    onClose();
  };

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.nativeEvent.isComposing) return;
    if (event.key === 'Enter') {
      event.preventDefault();
      choose(items[highlight]);
      return;
    }
    const move = highlightMove(event);
    if (move === null) return;
    // Also with no result, so that Ctrl+P never reaches the browser's print.
    event.preventDefault();
    if (items.length === 0) return;
    const last = items.length - 1;
    if (move === 'first') setHighlight(0);
    else if (move === 'last') setHighlight(last);
    else setHighlight((index) => Math.min(last, Math.max(0, index + move)));
  };

  const typed = deferredQuery.trim();
  let index = -1;
  return (
    <div className="search-palette" role="search" aria-label="Recherche globale">
      <div className="search-palette__field">
        <Search size={18} aria-hidden="true" className="search-palette__icon" />
        <input
          className="search-palette__input"
          type="text"
          role="combobox"
          aria-label="Rechercher"
          aria-expanded={items.length > 0}
          aria-controls={listId}
          aria-autocomplete="list"
          aria-activedescendant={items.length > 0 ? optionId(highlight) : undefined}
          placeholder="Rechercher tracks, playlists, genres..."
          autoComplete="off"
          spellCheck={false}
          value={query}
          onChange={(event) => setQuery(event.target.value)}
          onKeyDown={onKeyDown}
        />
        <kbd className="search-palette__kbd" aria-hidden="true">
          Échap
        </kbd>
      </div>
      <div className="search-palette__results" id={listId} role="listbox" aria-label="Résultats" ref={listRef}>
        {typed === '' ? (
          <p className="search-palette__message">Tapez pour rechercher...</p>
        ) : items.length === 0 ? (
          <p className="search-palette__message">Aucun résultat pour "{typed}"</p>
        ) : (
          groups.map((group) => (
            <div key={group.title} role="group" aria-labelledby={`${listId}-${group.title}`} className="search-palette__group">
              <p className="search-palette__group-title" id={`${listId}-${group.title}`} role="presentation">
                {group.title}
              </p>
              {group.items.map((item) => {
                index += 1;
                const itemIndex = index;
                const selected = itemIndex === highlight;
                return (
                  <div
                    key={item.key}
                    id={optionId(itemIndex)}
                    data-index={itemIndex}
                    role="option"
                    aria-selected={selected}
                    className={selected ? 'search-palette__item active' : 'search-palette__item'}
                    onMouseMove={() => {
                      if (!selected) setHighlight(itemIndex);
                    }}
                    onMouseDown={(event) => event.preventDefault()}
                    onClick={() => choose(item)}
                  >
                    {item.label}
                  </div>
                );
              })}
            </div>
          ))
        )}
      </div>
    </div>
  );
}

export function SearchModal({ open, onClose, ...choices }: SearchModalProps) {
  const { playlists: userPlaylists } = useUserPlaylists();
  // Built once; the track matcher again when the composed tracks change, the playlist matcher when the
  // shop's own playlists do.
  const allTracks = useAllTracks();
  const tracks = useMemo(() => createTrackMatcher(allTracks), [allTracks]);
  const genres = useMemo(() => createGenreMatcher(GENRES), []);
  const playlists = useMemo(() => createPlaylistMatcher<SearchPlaylist>([...CURATED_PLAYLISTS, ...userPlaylists]), [userPlaylists]);
  const matchers = useMemo<PaletteMatchers>(() => ({ tracks, playlists, genres }), [tracks, playlists, genres]);
  const returnFocus = useRef<HTMLElement | null>(null);

  return (
    <Dialog.Root open={open} onOpenChange={(next) => (next ? undefined : onClose())}>
      <Dialog.Portal>
        <Dialog.Overlay className="search-overlay">
          <Dialog.Content
            className="search-dialog"
            aria-describedby={undefined}
            onOpenAutoFocus={() => {
              returnFocus.current = document.activeElement instanceof HTMLElement ? document.activeElement : null;
            }}
            onCloseAutoFocus={(event) => {
              // The palette has no trigger button: the focus goes back where it was when it opened.
              event.preventDefault();
              if (returnFocus.current?.isConnected) returnFocus.current.focus();
              returnFocus.current = null;
            }}
          >
            <VisuallyHidden.Root asChild>
              <Dialog.Title>Recherche</Dialog.Title>
            </VisuallyHidden.Root>
            <PaletteBody matchers={matchers} onClose={onClose} {...choices} />
          </Dialog.Content>
        </Dialog.Overlay>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
