/**
 * `/library` and `/library/:tab`: what belongs to the shop, in five tabs — the generated catalogue, the
 * liked tracks, the history, its playlists and the banned tracks. The address picks the tab (`?tab=`);
 * a click on a tab selects it without changing the address. The page's own state (catalogue filters and
 * display, the follow dialog's last choice, the favourites' order, the new playlist's name) lasts while
 * the page stays open, across tab changes.
 */
import { useCallback, useEffect, useState, type KeyboardEvent } from 'react';
import { useLocation, useParams, useSearchParams } from '../router';
import { Ban, Clock, Heart, ListMusic, Sparkles, type LucideIcon } from 'lucide-react';
import type { DefaultPlaylist } from '../../account/rpc/rpcContract';
import { usePlayerActions } from '../../core/player/PlayerProvider';
import { toggleLike } from '../../core/player/likedTracks';
import type { Track } from '../../core/tracks';
import { BannedPanel } from '../library/BannedPanel';
import { CataloguePanel, INITIAL_CATALOGUE_STATE, type CatalogueState } from '../library/CataloguePanel';
import type { FavoritesSort } from '../library/favorites';
import { FavoritesPanel } from '../library/FavoritesPanel';
import { FollowDuplicateModal, type AddMode } from '../library/FollowDuplicateModal';
import { HistoryPanel } from '../library/HistoryPanel';
import { LIBRARY_TAB_IDS, LIBRARY_TAB_LABELS, tabFromAddress, type LibraryTabId } from '../library/libraryTabs';
import { PlaylistsPanel } from '../library/PlaylistsPanel';
import { useCurrentTrack, usePlayingFlag } from '../shell/playerPort';
import { useIsMobile } from '../components/useIsMobile';
import '../library/library.css';

const TAB_ICONS: Readonly<Record<LibraryTabId, LucideIcon>> = {
  catalogue: Sparkles,
  favorites: Heart,
  history: Clock,
  playlists: ListMusic,
  banned: Ban,
};

/** The selected tab: the address's, until a tab is clicked; every new address selects its own again. */
function useSelectedTab(): [LibraryTabId | null, (tab: LibraryTabId) => void] {
  const [params] = useSearchParams();
  const { tab: pathTab } = useParams();
  const { key } = useLocation();
  const fromAddress = tabFromAddress(params.get('tab'), pathTab);
  const [clicked, setClicked] = useState<{ key: string; tab: LibraryTabId } | null>(null);
  const selected = clicked && clicked.key === key ? clicked.tab : fromAddress;
  const select = useCallback((tab: LibraryTabId) => setClicked({ key, tab }), [key]);
  return [selected, select];
}

export default function LibraryView() {
  const isMobile = useIsMobile();
  const [selected, select] = useSelectedTab();
  const { playTrack } = usePlayerActions();
  const currentTrackId = useCurrentTrack()?.id ?? null;
  const isPlaying = usePlayingFlag();

  const [catalogue, setCatalogue] = useState<CatalogueState>(INITIAL_CATALOGUE_STATE);
  const [followed, setFollowed] = useState<DefaultPlaylist | null>(null);
  const [followOpen, setFollowOpen] = useState(false);
  const [addMode, setAddMode] = useState<AddMode>('follow');
  const [favoritesSort, setFavoritesSort] = useState<FavoritesSort>('date');
  const [draftName, setDraftName] = useState('');

  const playAlone = useCallback((track: Track) => playTrack(track, [track], 0), [playTrack]);
  const trackProps = { currentTrackId, isPlaying, onPlay: playAlone };

  // On a phone the tab bar scrolls sideways: keep the selected tab in sight.
  useEffect(() => {
    if (isMobile && selected) document.getElementById(`library-tab-${selected}`)?.scrollIntoView({ block: 'nearest', inline: 'nearest' });
  }, [isMobile, selected]);

  // Left and right arrows (Home, End) move along the tabs and select the one reached.
  const moveBetweenTabs = (event: KeyboardEvent<HTMLDivElement>) => {
    const steps: Record<string, (index: number) => number> = {
      ArrowRight: (index) => (index + 1) % LIBRARY_TAB_IDS.length,
      ArrowLeft: (index) => (index - 1 + LIBRARY_TAB_IDS.length) % LIBRARY_TAB_IDS.length,
      Home: () => 0,
      End: () => LIBRARY_TAB_IDS.length - 1,
    };
    const step = steps[event.key];
    if (!step) return;
    event.preventDefault();
    const next = LIBRARY_TAB_IDS[step(selected === null ? -1 : LIBRARY_TAB_IDS.indexOf(selected))];
    select(next);
    document.getElementById(`library-tab-${next}`)?.focus();
  };

  return (
    <div className={isMobile ? 'library-view is-mobile' : 'library-view'}>
      <h1 className="library-view__title">Ma bibliothèque</h1>
      <div className="library-tabs" role="tablist" aria-label="Sections de la bibliothèque" onKeyDown={moveBetweenTabs}>
        {LIBRARY_TAB_IDS.map((id) => {
          const Icon = TAB_ICONS[id];
          const active = id === selected;
          return (
            <button
              key={id}
              type="button"
              role="tab"
              id={`library-tab-${id}`}
              aria-selected={active}
              aria-controls={`library-panel-${id}`}
              tabIndex={active || (selected === null && id === 'catalogue') ? 0 : -1}
              className={active ? 'library-tab active' : 'library-tab'}
              onClick={() => select(id)}
            >
              <Icon size={16} aria-hidden="true" />
              {LIBRARY_TAB_LABELS[id]}
            </button>
          );
        })}
      </div>
      {selected ? (
        <div className="library-panel" role="tabpanel" id={`library-panel-${selected}`} aria-labelledby={`library-tab-${selected}`}>
          {selected === 'catalogue' ? (
            <CataloguePanel
              state={catalogue}
              onStateChange={(change) => setCatalogue((previous) => ({ ...previous, ...change }))}
              onFollow={(playlist) => {
                setFollowed(playlist);
                setFollowOpen(true);
              }}
            />
          ) : null}
          {selected === 'favorites' ? (
            <FavoritesPanel sort={favoritesSort} onSortChange={setFavoritesSort} onUnlike={toggleLike} {...trackProps} />
          ) : null}
          {selected === 'history' ? <HistoryPanel {...trackProps} /> : null}
          {selected === 'playlists' ? (
            <PlaylistsPanel draftName={draftName} onDraftNameChange={setDraftName} currentTrackId={currentTrackId} isPlaying={isPlaying} />
          ) : null}
          {selected === 'banned' ? <BannedPanel {...trackProps} /> : null}
        </div>
      ) : null}
      <FollowDuplicateModal playlist={followed} open={followOpen} onOpenChange={setFollowOpen} mode={addMode} onModeChange={setAddMode} />
    </div>
  );
}
