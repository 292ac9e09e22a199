import '@testing-library/jest-dom/vitest';
import { afterEach, vi } from 'vitest';
import { cleanup, configure } from '@testing-library/react';
import { fixedMediaQueryList } from './mediaQueries';
import { CONDITION_WAIT_MS } from './waitUntil';

// waitFor and findBy wait on their condition; on two loaded cores a render can take more than the default second.
configure({ asyncUtilTimeout: CONDITION_WAIT_MS });

// jsdom has no media queries; components that ask get "no match" (a dark, wide, motion-tolerant screen).
if (typeof window !== 'undefined' && typeof window.matchMedia !== 'function') {
  window.matchMedia = (query: string): MediaQueryList => fixedMediaQueryList(query, false);
}

// jsdom has no pointer capture or scrolling into view; the notice area and menu primitives call them.
// (Files that run in the node environment have neither window nor elements.)
if (typeof Element !== 'undefined') {
  for (const name of ['setPointerCapture', 'releasePointerCapture'] as const) {
    if (typeof Element.prototype[name] !== 'function') Element.prototype[name] = () => {};
  }
  if (typeof Element.prototype.hasPointerCapture !== 'function') Element.prototype.hasPointerCapture = () => false;
  if (typeof Element.prototype.scrollIntoView !== 'function') Element.prototype.scrollIntoView = () => {};
  // jsdom has no resize observer; popovers measure their anchor with one.
  if (typeof window.ResizeObserver !== 'function') {
    window.ResizeObserver = class {
      observe() {}
      unobserve() {}
      disconnect() {}
    };
  }
}

// The notice library and the notice area's display are fetched on demand in the application. Tests load
// them up front, so that a notice is raised (and can be read from the library's history) the moment the
// code raises it, and a check that no notice was raised cannot pass merely because one was still on its
// way. The fetching on demand itself is tested in core/notices/noticeDelivery.test.tsx.
if (typeof window !== 'undefined') {
  await Promise.all([
    import('../core/notices/noticeDelivery').then((notices) => notices.loadNoticeLibrary()),
    import('../ui/NoticeToaster'),
  ]);
}

afterEach(() => {
  cleanup();
  // Spies on storage itself must go before the storage is cleared.
  vi.restoreAllMocks();
  // Files that run in the node environment have no web storage.
  if (typeof localStorage !== 'undefined') localStorage.clear();
  if (typeof sessionStorage !== 'undefined') sessionStorage.clear();
});

// jsdom cannot play media. Its elements play a silent clock instead: play() resolves and the position
// moves on until pause(), so code that checks a started deck is really heard sees it move.
if (typeof HTMLMediaElement !== 'undefined') {
  const clocks = new WeakMap<HTMLMediaElement, { playing: boolean; base: number; since: number }>();
  const clockOf = (el: HTMLMediaElement) => {
    let clock = clocks.get(el);
    if (!clock) clocks.set(el, (clock = { playing: false, base: 0, since: Date.now() }));
    return clock;
  };
  const positionOf = (el: HTMLMediaElement) => {
    const clock = clockOf(el);
    return clock.playing ? clock.base + (Date.now() - clock.since) / 1000 : clock.base;
  };
  Object.defineProperties(HTMLMediaElement.prototype, {
    paused: {
      configurable: true,
      get(this: HTMLMediaElement) {
        return !clockOf(this).playing;
      },
    },
    currentTime: {
      configurable: true,
      get(this: HTMLMediaElement) {
        return positionOf(this);
      },
      set(this: HTMLMediaElement, value: number) {
        const clock = clockOf(this);
        clock.base = Number.isFinite(Number(value)) ? Number(value) : 0;
        clock.since = Date.now();
      },
    },
    play: {
      configurable: true,
      writable: true,
      value(this: HTMLMediaElement) {
        const clock = clockOf(this);
        if (!clock.playing) Object.assign(clock, { playing: true, since: Date.now() });
        this.dispatchEvent(new Event('play'));
        return Promise.resolve();
      },
    },
    pause: {
      configurable: true,
      writable: true,
      value(this: HTMLMediaElement) {
        const clock = clockOf(this);
        if (clock.playing) Object.assign(clock, { base: positionOf(this), playing: false });
        this.dispatchEvent(new Event('pause'));
      },
    },
    load: {
      configurable: true,
      writable: true,
      value(this: HTMLMediaElement) {
        clocks.delete(this);
      },
    },
  });
}
