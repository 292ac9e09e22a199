import { useEffect } from 'react';

import type { Unlisten } from './ipc';

/**
 * Starts host subscriptions on mount and ends them on unmount. Each unsubscribe operation is kept as its
 * subscription completes; one that completes after unmount is ended at once. A subscription that fails
 * is logged and otherwise ignored.
 */
export function useSubscriptions(subscribe: () => Promise<Unlisten>[]): void {
  useEffect(() => {
    let mounted = true;
    const unlistens: Unlisten[] = [];
    const end = (unlisten: Unlisten) => {
      unlisten().catch(() => {});
    };
    for (const pending of subscribe()) {
      pending.then(
        (unlisten) => {
          if (mounted) unlistens.push(unlisten);
          else end(unlisten);
        },
        (error: unknown) => console.warn('[HostBridge] subscription failed', error),
      );
    }
    return () => {
      mounted = false;
      unlistens.splice(0).forEach(end);
    };
    // Subscribes once per mount, like the host's own listeners.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);
}
