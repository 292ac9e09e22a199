// The fixtures every page test of the built application uses (import `test` from here, not from
// @playwright/test):
//
//   context               Playwright's browser context of the test (locale and viewport come from
//                         playwright.config.mjs). It starts as a returning shop (e2e/returningShop.mjs: the
//                         AI disclosure acknowledged, the onboarding answered, the tours seen) unless the test
//                         runs under `test.use({ firstStart: true })`, in which case its storage starts empty
//                         as on a new computer. Every page opened in it is watched: a console error, an
//                         uncaught page error or a request that leaves the served origin fails the test at its
//                         end, with a screenshot of each page still open.
//   allowConsoleError(re) accept console errors whose text matches `re` for this test
//   newPage(path = '/')   a new page of the test's context, opened at `path` (`null`: left blank)
//   baseUrl               the address of the served application (no trailing slash)
//
// `check(condition, message)` throws with `message` when `condition` is false; Playwright's own `expect`
// suits assertions that should retry until the page settles.
import { test as base } from '@playwright/test';
import { asReturningShop } from './returningShop.mjs';

export function check(condition, message) {
  if (!condition) throw new Error(message);
}

/** Watches one page for what the default build must never do; each finding is pushed to `problems`. */
export function watchPage(page, label, { baseUrl, allowed, problems }) {
  // A page starts on about:blank, where the context's init scripts run too, without storage (an opaque
  // origin): what they throw there comes from the test's own set-up, never from the application.
  const blank = () => page.url() === 'about:blank';
  page.on('console', (message) => {
    if (message.type() !== 'error' || blank()) return;
    const text = message.text();
    if (allowed.some((pattern) => pattern.test(text))) return;
    problems.push(`${label} console error: ${text}`);
  });
  page.on('pageerror', (error) => {
    if (!blank()) problems.push(`${label} uncaught error: ${error.message}`);
  });
  // The default build sends no request off the computer.
  page.on('request', (request) => {
    const url = new URL(request.url());
    if (/^https?:$|^wss?:$/.test(url.protocol) && url.origin !== baseUrl)
      problems.push(`${label} request off the computer: ${request.url()}`);
  });
}

export const test = base.extend({
  firstStart: [false, { option: true }],

  baseUrl: async ({ baseURL }, use) => {
    await use(baseURL.replace(/\/$/, ''));
  },

  // Playwright reads a fixture's needs from its first parameter, which must be a destructuring pattern.
  // eslint-disable-next-line no-empty-pattern
  allowedConsoleErrors: async ({}, use) => {
    await use([]);
  },

  allowConsoleError: async ({ allowedConsoleErrors }, use) => {
    await use((pattern) => allowedConsoleErrors.push(pattern));
  },

  context: async ({ context, firstStart, baseUrl, allowedConsoleErrors }, use) => {
    if (!firstStart) await asReturningShop(context);
    const problems = [];
    let opened = 0;
    context.on('page', (page) => watchPage(page, `page ${++opened}`, { baseUrl, allowed: allowedConsoleErrors, problems }));
    await use(context);
    // Thrown after the test's body, before the context closes: Playwright still keeps a screenshot of each page.
    if (problems.length > 0) throw new Error(problems.join('\n'));
  },

  newPage: async ({ context, baseUrl }, use) => {
    await use(async (path = '/') => {
      const page = await context.newPage();
      if (path !== null) await page.goto(baseUrl + path);
      return page;
    });
  },
});
