// Keeps the screen awake while a view that is meant to be watched (kiosk, now playing, employee
// screen) is shown.

import { useEffect } from 'react';

const LOG = '[useWakeLock]';

type WakeLockApi = { request: (type: 'screen') => Promise<WakeLockSentinel> };

function wakeLockApi(): WakeLockApi | null {
  const api = typeof navigator === 'undefined' ? undefined : (navigator as { wakeLock?: WakeLockApi }).wakeLock;
  return api && typeof api.request === 'function' ? api : null;
}

export function useWakeLock(enabled: boolean): { supported: boolean } {
  const supported = wakeLockApi() !== null;

  useEffect(() => {
    const api = wakeLockApi();
    if (!enabled || !api) return;
    let active = true;
    let lock: WakeLockSentinel | null = null;
    let pending = false;

    const request = async () => {
      if (lock || pending) return;
      pending = true;
      try {
        const granted = await api.request('screen');
        if (!active) {
          // Disabled while the request was pending.
          granted.release().catch(() => {});
          return;
        }
        lock = granted;
        // The system drops the lock when the window is hidden; forget it so that the window
        // becoming visible again asks for a new one.
        granted.addEventListener?.('release', () => {
          if (lock === granted) lock = null;
        });
      } catch (error) {
        console.warn(`${LOG} request failed:`, error);
      } finally {
        pending = false;
      }
    };
    const onVisibilityChange = () => {
      if (document.visibilityState === 'visible' && !lock) void request();
    };

    void request();
    document.addEventListener('visibilitychange', onVisibilityChange);
    return () => {
      active = false;
      document.removeEventListener('visibilitychange', onVisibilityChange);
      lock?.release().catch(() => {});
      lock = null;
    };
  }, [enabled]);

  return { supported };
}
