// The page tests' own protections, on a page of the built application: a console error, an uncaught error
// and a request off the computer are reported for the page they happen in; an allowed console error and what
// the test's set-up throws on the blank page before the application are not.
import { expect } from '@playwright/test';
import { test, watchPage } from './fixtures.mjs';

// A documentation address (TEST-NET-1); the request is stopped in the browser before it leaves.
const OFF_THE_COMPUTER = 'http://192.0.2.1/piste.mp3';
// Logged last in every case, so that waiting for it leaves time for anything reported before it.
const LAST = 'page 1 console error: fin du cas';

const CASES = [
  {
    name: 'une erreur de console est signalée',
    cause: () => console.error('erreur provoquée'),
    reported: ['page 1 console error: erreur provoquée'],
  },
  {
    name: 'une erreur non rattrapée est signalée',
    cause: () =>
      setTimeout(() => {
        throw new Error('erreur provoquée');
      }),
    reported: ['page 1 uncaught error: erreur provoquée'],
  },
  {
    name: 'une requête hors de l’ordinateur est signalée',
    // Stopping it logs a failed load too: allowed, so that the request alone is what is reported.
    allowed: [/Failed to load resource/],
    cause: (url) => fetch(url).catch(() => {}),
    reported: [`page 1 request off the computer: ${OFF_THE_COMPUTER}`],
  },
  {
    name: 'une erreur de console permise ne l’est pas',
    allowed: [/Failed to load resource/],
    cause: () => console.error('Failed to load resource: the server responded with a status of 404'),
    reported: [],
  },
  {
    name: 'ce que le script de départ lance sur la page vide ne l’est pas',
    initScript: () => {
      if (location.href === 'about:blank') throw new Error('sur la page vide');
    },
    cause: () => {},
    reported: [],
  },
];

for (const { name, allowed = [], initScript, cause, reported } of CASES) {
  test(name, async ({ browser, baseUrl }) => {
    // A context of its own: the test's fixture context would fail this test for the very faults it causes.
    const context = await browser.newContext();
    try {
      if (initScript) await context.addInitScript(initScript);
      await context.route(`${new URL(OFF_THE_COMPUTER).origin}/**`, (route) => route.abort());
      const problems = [];
      context.on('page', (page) => watchPage(page, 'page 1', { baseUrl, allowed, problems }));
      const page = await context.newPage();
      await page.goto(`${baseUrl}/robots.txt`);
      await page.evaluate(cause, OFF_THE_COMPUTER);
      await page.evaluate(() => setTimeout(() => console.error('fin du cas')));
      await expect.poll(() => problems).toEqual([...reported, LAST]);
    } finally {
      await context.close();
    }
  });
}
