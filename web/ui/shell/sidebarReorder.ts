// What the sidebar's playlist list and its sortable form share: the props, when a drag starts, and the
// order after a drop.
import type { SidebarPlaylist } from './libraryPort';

/** A pointer drag starts after 6 px; a touch drag after a 200 ms press within 8 px. */
export const POINTER_ACTIVATION = { distance: 6 } as const;
export const TOUCH_ACTIVATION = { delay: 200, tolerance: 8 } as const;

/** The new order of ids after a drop of `activeId` over `overId`; null when nothing changes. */
export function reorderedIds(ids: readonly string[], activeId: string, overId: string | null): string[] | null {
  if (!overId || activeId === overId) return null;
  const from = ids.indexOf(activeId);
  const to = ids.indexOf(overId);
  if (from < 0 || to < 0) return null;
  const next = [...ids];
  next.splice(to, 0, ...next.splice(from, 1));
  return next;
}

export interface SidebarPlaylistsProps {
  playlists: readonly SidebarPlaylist[];
  currentId: string | null;
  onOpen: (playlist: SidebarPlaylist) => void;
  onReorder: (ids: string[]) => void;
}
