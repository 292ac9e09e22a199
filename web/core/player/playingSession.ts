/**
 * Whether this window was playing, kept in the page's session storage. It survives a reload of the page
 * (the host reloads it when its web process dies) but not a new start of the application, which begins
 * paused as always. A shop's music that was playing when the page was lost comes back by itself.
 */
export const PLAYING_SESSION_KEY = 'calmeria:session-playing';
/** The play and repeat modes of this window, which a resumed page takes back with the music. */
export const MODES_SESSION_KEY = 'calmeria:session-modes';

export interface SessionModes {
  mode: string;
  repeat: string;
}

export interface PlayingSession {
  /** True when the page was playing when it was last lost or reloaded. */
  wasPlaying(): boolean;
  setPlaying(playing: boolean): void;
  /** The modes kept for this window, or none. */
  modes(): SessionModes | null;
  setModes(modes: SessionModes): void;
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
    modes: () => {
      try {
        const value = JSON.parse(storage?.getItem(MODES_SESSION_KEY) ?? 'null') as Partial<SessionModes> | null;
        return typeof value?.mode === 'string' && typeof value.repeat === 'string' ? { mode: value.mode, repeat: value.repeat } : null;
      } catch {
        return null;
      }
    },
    setModes: (modes) => {
      try {
        storage?.setItem(MODES_SESSION_KEY, JSON.stringify(modes));
      } catch {
        // best effort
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
