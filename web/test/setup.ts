import '@testing-library/jest-dom/vitest';
import { afterEach, vi } from 'vitest';
import { cleanup } from '@testing-library/react';

// Files that run in the node environment have no window: the browser shims below are for jsdom only.
const inBrowserEnvironment = typeof window !== 'undefined';

// jsdom has no media queries; components that ask get "no match" (a dark, wide, motion-tolerant screen).
if (inBrowserEnvironment && typeof window.matchMedia !== 'function') {
  window.matchMedia = (query: string): MediaQueryList =>
    ({
      matches: false,
      media: query,
      onchange: null,
      addEventListener: () => {},
      removeEventListener: () => {},
      addListener: () => {},
      removeListener: () => {},
      dispatchEvent: () => false,
    }) as MediaQueryList;
}

// jsdom has no pointer capture or scrolling into view; the notice area and menu primitives call them.
if (inBrowserEnvironment) {
  for (const name of ['setPointerCapture', 'releasePointerCapture'] as const) {
    if (typeof Element.prototype[name] !== 'function') Element.prototype[name] = () => {};
  }
  if (typeof Element.prototype.hasPointerCapture !== 'function') Element.prototype.hasPointerCapture = () => false;
  if (typeof Element.prototype.scrollIntoView !== 'function') Element.prototype.scrollIntoView = () => {};
}

afterEach(() => {
  cleanup();
  // Spies on storage itself must go before the storage is cleared.
  vi.restoreAllMocks();
  // Files that run in the node environment have no web storage.
  if (typeof localStorage !== 'undefined') localStorage.clear();
  if (typeof sessionStorage !== 'undefined') sessionStorage.clear();
});
