// The library's five tabs, in order, and the tab an address selects.

export const LIBRARY_TAB_IDS = ['catalogue', 'favorites', 'history', 'playlists', 'banned'] as const;
export type LibraryTabId = (typeof LIBRARY_TAB_IDS)[number];

export const LIBRARY_TAB_LABELS: Readonly<Record<LibraryTabId, string>> = {
  catalogue: 'Catalogue',
  favorites: 'Favoris',
  history: 'Historique',
  playlists: 'Mes playlists',
  banned: 'Bannis',
};

function isTabId(value: string): value is LibraryTabId {
  return (LIBRARY_TAB_IDS as readonly string[]).includes(value);
}

/**
 * The tab an address selects: the query's `tab`, else the path's `/library/:tab`, else the catalogue.
 * A value that names no tab selects none (`null`).
 */
export function tabFromAddress(queryTab: string | null, pathTab?: string): LibraryTabId | null {
  const named = queryTab ?? pathTab ?? 'catalogue';
  return isTabId(named) ? named : null;
}
