// Layout tests shared by the shell and the views, re-evaluated on every change of their media query.
import { useCallback, useSyncExternalStore } from 'react';

/** The mobile layout: narrower than 768 px. */
export const MOBILE_QUERY = '(max-width: 767px)';
/** The drawer layouts (mobile included): the sidebar is off-canvas at 768 px and below. */
export const DRAWER_QUERY = '(max-width: 768px)';

function mediaQuery(query: string): MediaQueryList | null {
  return typeof window !== 'undefined' && typeof window.matchMedia === 'function' ? window.matchMedia(query) : null;
}

/** False when no window exists. */
export function matchesMedia(query: string): boolean {
  return mediaQuery(query)?.matches ?? false;
}

export function isMobileLayout(): boolean {
  return matchesMedia(MOBILE_QUERY);
}

export function useMediaQuery(query: string): boolean {
  const subscribe = useCallback(
    (onChange: () => void) => {
      const list = mediaQuery(query);
      list?.addEventListener('change', onChange);
      return () => list?.removeEventListener('change', onChange);
    },
    [query],
  );
  return useSyncExternalStore(
    subscribe,
    () => matchesMedia(query),
    () => false,
  );
}

export function useIsMobile(): boolean {
  return useMediaQuery(MOBILE_QUERY);
}
