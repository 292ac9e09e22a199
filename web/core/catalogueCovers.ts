/**
 * Where the catalogue's cover pictures live. The default build carries its own covers, drawn at build
 * time (tools/covergen) into `public/covers/`: every track and curated playlist has one, so the
 * application looks finished with no network. A deployment with an image host sets
 * `VITE_REMOTE_COVERS=true` and `VITE_COVER_BASE_URL`, and the catalogue points there instead.
 *
 * This module is also read at build time (scripts/cover-manifest.mjs) to learn which files to draw at
 * which sizes, so the page and the generator cannot disagree on a name.
 */

/** Folder of the embedded covers, under the application's own origin. */
export const EMBEDDED_COVER_DIR = '/covers';

/** The size of a playlist cover (the largest use: the playlist page's header and the home shelves). */
export const PLAYLIST_COVER_SIZE = 400;
/** The size of a track cover (cards, full screen, kiosk). */
export const TRACK_COVER_SIZE = 300;
/** The extra sizes of each track's media-session artwork (system media controls, lock screens). */
export const TRACK_ARTWORK_SIZES: readonly number[] = Object.freeze([96, 256]);

const REMOTE_TRACK_QUERY = 'w=300&h=300&fit=crop';
const REMOTE_PLAYLIST_QUERY = 'w=400&h=400&fit=crop';

/** The embedded picture of a track at one of its sizes: "/covers/tracks/3.webp", "/covers/tracks/3-96.webp". */
export function embeddedTrackCover(id: number, size: number = TRACK_COVER_SIZE): string {
  const suffix = size === TRACK_COVER_SIZE ? '' : `-${size}`;
  return `${EMBEDDED_COVER_DIR}/tracks/${id}${suffix}.webp`;
}

/** The embedded picture of a curated playlist: "/covers/playlists/morning-coffee.webp". */
export function embeddedPlaylistCover(id: string): string {
  return `${EMBEDDED_COVER_DIR}/playlists/${encodeURIComponent(id)}.webp`;
}

export function remoteTrackCover(id: number, base: string): string {
  return `${base}/tracks/${id}.jpg?${REMOTE_TRACK_QUERY}`;
}

export function remotePlaylistCover(id: string, base: string): string {
  return `${base}/playlists/${encodeURIComponent(id)}.jpg?${REMOTE_PLAYLIST_QUERY}`;
}

export interface Artwork {
  src: string;
  sizes: string;
  type: string;
}

const EMBEDDED_TRACK_COVER = /^\/covers\/tracks\/(\d+)\.webp$/;

/**
 * The media-session pictures of a cover: for an embedded track cover, its own files at 96, 256 and
 * 300 px; for any other address, the image host's resizing queries on that address; none for no address
 * (a composed track's cover is its title's gradient).
 */
export function coverArtwork(cover: string): Artwork[] {
  if (!cover) return [];
  const embedded = EMBEDDED_TRACK_COVER.exec(cover);
  if (embedded) {
    const id = Number(embedded[1]);
    return [...TRACK_ARTWORK_SIZES, TRACK_COVER_SIZE].map((size) => ({
      src: embeddedTrackCover(id, size),
      sizes: `${size}x${size}`,
      type: 'image/webp',
    }));
  }
  return [
    { src: `${cover}?w=96`, sizes: '96x96', type: 'image/jpeg' },
    { src: `${cover}?w=256`, sizes: '256x256', type: 'image/jpeg' },
    { src: cover, sizes: '512x512', type: 'image/jpeg' },
  ];
}
