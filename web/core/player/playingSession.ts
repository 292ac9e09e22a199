/**
 * Whether this window was playing, kept in the page's session storage. It survives a reload of the page
 * (the host reloads it when its web process dies) but not a new start of the application, which begins
 * paused as always. A shop's music that was playing when the page was lost comes back by itself.
 */
export const PLAYING_SESSION_KEY = 'calmeria:session-playing';

export interface PlayingSession {
  /** True when the page was playing when it was last lost or reloaded. */
  wasPlaying(): boolean;
  setPlaying(playing: boolean): void;
}

type SessionLike = Pick<Storage, 'getItem' | 'setItem' | 'removeItem'>;

function sessionStore(): SessionLike | null {
  try {
    return typeof sessionStorage === 'undefined' ? null : sessionStorage;
  } catch {
    return null;
  }
}

export function playingSession(storage: SessionLike | null = sessionStore()): PlayingSession {
  return {
    wasPlaying: () => {
      try {
        return storage?.getItem(PLAYING_SESSION_KEY) === '1';
      } catch {
        return false;
      }
    },
    setPlaying: (playing) => {
      try {
        if (playing) storage?.setItem(PLAYING_SESSION_KEY, '1');
        else storage?.removeItem(PLAYING_SESSION_KEY);
      } catch {
        // best effort: a lost page then simply comes back paused
      }
    },
  };
}
