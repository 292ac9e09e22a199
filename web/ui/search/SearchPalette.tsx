/**
 * The search palette in its place in the shell: open while the interface store says so, and wired to the
 * shell's three choices — play a track alone, open a playlist, open the explorer on a genre. The palette
 * (its dialog and its fuzzy matchers) is fetched the first time it opens, then stays mounted.
 */
import { lazy, Suspense, useState } from 'react';
import { useNavigate } from '../router';
import { useUIStore, type OpenedPlaylist } from '../../core/stores/uiStore';
import type { Genre, Track } from '../../core/tracks';
import { useOpenPlaylist } from '../shell/openPlaylist';
import { usePlayTrack } from '../shell/playerPort';

const SearchModal = lazy(() => import('./SearchModal').then((module) => ({ default: module.SearchModal })));

/** The explorer's address for a genre: its id, or its name when it has none. */
export function explorerPathForGenre(genre: Pick<Genre, 'name'> & { id?: string }): string {
  return `/explorer?genre=${encodeURIComponent(genre.id || genre.name)}`;
}

export function SearchPalette() {
  const open = useUIStore((state) => state.searchOpen);
  const closeSearch = useUIStore((state) => state.closeSearch);
  const navigate = useNavigate();
  const playTrack = usePlayTrack();
  const openPlaylist = useOpenPlaylist();
  const [opened, setOpened] = useState(open);
  if (open && !opened) setOpened(true);
  if (!opened) return null;
  return (
    <Suspense fallback={null}>
      <SearchModal
        open={open}
        onClose={closeSearch}
        onPlayTrack={(track: Track) => playTrack(track)}
        onOpenPlaylist={(playlist) => openPlaylist(playlist as OpenedPlaylist)}
        onOpenGenre={(genre) => navigate(explorerPathForGenre(genre))}
      />
    </Suspense>
  );
}
