/**
 * The playlist page's actions on the library, the queue and the outside world, each with its notice and
 * usage record.
 */
import { NOTICES } from '../../core/notices/notices';
import { PLAYLIST_NOTICES } from '../../core/notices/playlistNotices';
import { toggleLikedPlaylist } from '../../core/playlists/likedPlaylists';
import { userPlaylistActions } from '../../core/playlists/userPlaylists';
import type { Track } from '../../core/tracks';
import { recordUsageEvent } from '../../core/usage/recorder';

/** Adds or removes a curated playlist from the library; adding offers an undo. */
export function toggleLibraryMembership(playlist: { id: string; name: string }, isLiked: boolean): void {
  if (isLiked) NOTICES.playlistUnliked(playlist.name);
  else NOTICES.playlistLiked(playlist.name, () => toggleLikedPlaylist(playlist.id, 'undo'));
  toggleLikedPlaylist(playlist.id, 'playlist-detail');
}

/** Every track of the list into a user playlist (tracks already there are not doubled). */
export function addTracksToUserPlaylist(sourcePlaylistId: string, target: { id: string; name: string }, tracks: readonly Track[]): void {
  for (const track of tracks) userPlaylistActions.addTrack(target.id, track.id);
  recordUsageEvent('playlist_bulk_added', { sourcePlaylistId, targetPlaylistId: target.id, trackCount: tracks.length });
  PLAYLIST_NOTICES.tracksAddedToPlaylist(tracks.length, target.name);
}

/** The whole list at the front of the queue, in playlist order. */
export function addTracksToQueueFront(playlistId: string, tracks: readonly Track[], addToQueueFront: (track: Track) => void): void {
  for (let i = tracks.length - 1; i >= 0; i--) addToQueueFront(tracks[i]);
  PLAYLIST_NOTICES.tracksAddedToQueueFront(tracks.length);
  recordUsageEvent('queue_added', { playlistId, source: 'playlist-bulk', count: tracks.length });
}

export function playlistAddress(origin: string, id: string): string {
  return `${origin}/playlist/${encodeURIComponent(id)}`;
}

export interface SharePlatform {
  origin: string;
  share?: (data: ShareData) => Promise<void>;
  writeClipboard?: (text: string) => Promise<void>;
}

export function browserSharePlatform(): SharePlatform {
  const nav = typeof navigator === 'undefined' ? undefined : navigator;
  return {
    origin: window.location.origin,
    share: typeof nav?.share === 'function' ? (data) => nav.share(data) : undefined,
    writeClipboard: nav?.clipboard ? (text) => nav.clipboard.writeText(text) : undefined,
  };
}

/**
 * The share sheet when the platform has one, otherwise the clipboard; `playlist_shared` only when it
 * worked. A failure or a cancelled sheet is silent.
 */
export async function sharePlaylist(
  playlist: { id: string; name: string },
  platform: SharePlatform = browserSharePlatform(),
): Promise<void> {
  const url = playlistAddress(platform.origin, playlist.id);
  try {
    if (platform.share) {
      await platform.share({ title: playlist.name, text: `Découvre la playlist ${playlist.name} sur Calmeria`, url });
    } else {
      if (!platform.writeClipboard) return;
      await platform.writeClipboard(url);
      PLAYLIST_NOTICES.linkCopied();
    }
  } catch {
    return;
  }
  recordUsageEvent('playlist_shared', { playlistId: playlist.id });
}
