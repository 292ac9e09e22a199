// The user's playlists in the sidebar. The sortable list (and its drag library) is fetched when there is
// something to sort; until it arrives the same rows are drawn in place, without dragging.
import { lazy, Suspense } from 'react';
import { SidebarPlaylistRow } from './SidebarPlaylistRow';
import type { SidebarPlaylistsProps } from './sidebarReorder';

const SortableSidebarPlaylists = lazy(() => import('./SortableSidebarPlaylists'));

function StaticSidebarPlaylists({ playlists, currentId, onOpen }: SidebarPlaylistsProps) {
  return (
    <ul className="sidebar-list" aria-labelledby="sidebar-your-playlists-label">
      {playlists.map((playlist) => (
        <SidebarPlaylistRow key={playlist.id} playlist={playlist} current={playlist.id === currentId} onOpen={onOpen} />
      ))}
    </ul>
  );
}

export function SidebarPlaylists(props: SidebarPlaylistsProps) {
  return (
    <Suspense fallback={<StaticSidebarPlaylists {...props} />}>
      <SortableSidebarPlaylists {...props} />
    </Suspense>
  );
}
