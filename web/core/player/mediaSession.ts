/** The web view's media session as the controller's `MediaControls`, or nothing where it has none. */
import type { MediaControls } from './PlayerController';

export function browserMediaControls(): MediaControls | null {
  if (typeof navigator === 'undefined' || !('mediaSession' in navigator)) return null;
  const session = navigator.mediaSession;
  return {
    setMetadata(metadata) {
      session.metadata = metadata && typeof MediaMetadata !== 'undefined' ? new MediaMetadata(metadata) : null;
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
