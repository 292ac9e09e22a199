// Local storage for page tests, written where no copy of the application runs. A value written from the
// application's own page races the application, which may write its state again at any moment (a time
// update of a deck, a store settling) before the next navigation; a static file of the same origin shares
// the storage and runs no script.

const STATIC_PAGE = '/robots.txt';

/**
 * Sets `entries` (key → text, or null to remove the key) in the origin's local storage from a static page,
 * then opens `path`. A page that ran the application should be closed first (`page.close()`), so that
 * nothing of it can write afterwards.
 */
export async function openWithStorage(page, baseUrl, path, entries) {
  await page.goto(baseUrl + STATIC_PAGE);
  await page.evaluate((pairs) => {
    for (const [key, value] of pairs) {
      if (value === null) localStorage.removeItem(key);
      else localStorage.setItem(key, value);
    }
  }, Object.entries(entries));
  await page.goto(baseUrl + path);
}

/** The stored player state of a paused session at `index` of `playlist`. */
export function storedPlayer(playlist, index = 0) {
  const state = { currentTrack: playlist[index], playlist, currentTrackIndex: index, currentTime: 0, volume: 0.7 };
  return JSON.stringify({ state, version: 0 });
}

/**
 * Resolves once nothing in the page moves: no finite CSS or Web Animations animation is running and the
 * box of `selector` (when given) stayed the same over a few frames. For screenshots and measurements.
 */
export async function waitForStillness(page, selector = null) {
  await page.evaluate(
    (target) =>
      new Promise((resolve) => {
        const running = () =>
          document.getAnimations().some((animation) => {
            const timing = animation.effect?.getComputedTiming?.();
            return animation.playState === 'running' && timing && Number.isFinite(timing.endTime);
          });
        const box = () => {
          const element = target ? document.querySelector(target) : null;
          return element ? JSON.stringify(element.getBoundingClientRect()) : '';
        };
        let last = box();
        let steady = 0;
        const step = () => {
          const now = box();
          steady = now === last && !running() ? steady + 1 : 0;
          last = now;
          if (steady >= 3) resolve(true);
          else requestAnimationFrame(step);
        };
        requestAnimationFrame(step);
      }),
    selector,
  );
}
