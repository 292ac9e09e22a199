// jsdom has no media queries: a still media query list whose answer the test decides.
import { vi } from 'vitest';

export function fixedMediaQueryList(query: string, matches: boolean): MediaQueryList {
  return {
    matches,
    media: query,
    onchange: null,
    addEventListener: () => {},
    removeEventListener: () => {},
    addListener: () => {},
    removeListener: () => {},
    dispatchEvent: () => false,
  } as MediaQueryList;
}

/** Makes the layout "mobile" (narrower than 768 px) for the media queries asked from now on. */
export function usePhoneLayout(): void {
  vi.spyOn(window, 'matchMedia').mockImplementation((query: string) => fixedMediaQueryList(query, query.includes('max-width')));
}
