/** The web view's media session as the controller's `MediaControls`, or nothing where it has none. */
import { CONFIG } from '../config';
import type { MediaControls, MediaControlsMetadata } from './PlayerController';

type Artwork = MediaControlsMetadata['artwork'];

/**
 * The pictures the media session may fetch: image addresses only (a track without a cover, or with a
 * bundled cover key, would turn into an address of the page itself), and remote ones only where this
 * build draws remote covers at all.
 */
export function fetchableArtwork(artwork: Artwork, remoteCovers: boolean = CONFIG.remoteCovers): Artwork {
  return artwork.filter(({ src }) => {
    if (/^https?:/.test(src)) return remoteCovers;
    return /^(\/[^/]|data:|blob:)/.test(src);
  });
}

export function browserMediaControls(): MediaControls | null {
  if (typeof navigator === 'undefined' || !('mediaSession' in navigator)) return null;
  const session = navigator.mediaSession;
  return {
    setMetadata(metadata) {
      session.metadata =
        metadata && typeof MediaMetadata !== 'undefined'
          ? new MediaMetadata({ ...metadata, artwork: fetchableArtwork(metadata.artwork) })
          : null;
    },
    setPlaybackState(state) {
      session.playbackState = state;
    },
    setActionHandler(action, handler) {
      session.setActionHandler(action, handler as MediaSessionActionHandler | null);
    },
    setPositionState(state) {
      session.setPositionState?.(state);
    },
  };
}
