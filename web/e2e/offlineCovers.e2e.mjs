// The default build with no network: the home page, a playlist page and the full screen with music playing
// show the catalogue's own covers (drawn at build time into public/covers) and no request leaves the
// application's origin. Needs the covers of the full build (`cmake --build`, tools/covergen).

/** A business profile and the acknowledged AI notice, so the home page opens straight onto its shelves. */
import { check, test } from './fixtures.mjs';

async function asReturningShop(context) {
  await context.addInitScript(() => {
    localStorage.setItem('calmeria:business', JSON.stringify({ state: { businessType: 'cafe', sourceMetadata: {} }, version: 0 }));
    localStorage.setItem('calmeria:ai-disclosure-acknowledged-v1', 'true');
  });
}

/** Every request of the page, and the answers to cover requests. */
function watchRequests(page, baseUrl) {
  const offOrigin = [];
  const coverAnswers = [];
  page.on('request', (request) => {
    const url = new URL(request.url());
    if (url.protocol !== 'data:' && url.protocol !== 'blob:' && url.origin !== baseUrl) offOrigin.push(request.url());
  });
  page.on('response', (response) => {
    const url = new URL(response.url());
    if (url.pathname.startsWith('/covers/')) coverAnswers.push({ path: url.pathname, status: response.status() });
  });
  return { offOrigin, coverAnswers };
}

/** Waits until an image whose address starts with `prefix` inside `scope` is decoded at `width` pixels. */
async function waitForCover(page, scope, prefix, width) {
  try {
    await page.waitForFunction(
      ({ scope, prefix, width }) =>
        [...document.querySelectorAll(`${scope} img`)].some(
          (img) => img.getAttribute('src')?.startsWith(prefix) && img.complete && img.naturalWidth === width,
        ),
      { scope, prefix, width },
      { timeout: 15_000 },
    );
  } catch (error) {
    const seen = await page.evaluate(
      (scope) => [...document.querySelectorAll(`${scope} img`)].map((img) => [img.getAttribute('src'), img.naturalWidth]),
      scope,
    );
    throw new Error(`no ${width} px cover under ${prefix} in ${scope} (images: ${JSON.stringify(seen)}); are the covers built?`, {
      cause: error,
    });
  }
}

test('hors ligne : accueil, playlist et plein écran en lecture montrent leurs pochettes sans requête extérieure', async ({
  newPage,
  context,
  baseUrl,
}) => {
  await asReturningShop(context);
  const page = await newPage(null);
  const { offOrigin, coverAnswers } = watchRequests(page, baseUrl);

  await page.goto(`${baseUrl}/`);
  await waitForCover(page, 'body', '/covers/playlists/', 400);

  await page.goto(`${baseUrl}/playlist/cafe-matin`);
  await page.getByRole('heading', { level: 1, name: 'Café du Matin' }).waitFor();
  await waitForCover(page, 'main', '/covers/playlists/cafe-matin.webp', 400);
  await waitForCover(page, 'main', '/covers/tracks/', 300);
  // No cover of the page fell back to its gradient.
  const gradients = await page.locator('main .playlist-cover--gradient').count();
  check(gradients === 0, `${gradients} covers drawn as gradients on the playlist page`);

  await page.getByRole('button', { name: /^Lecture — mode / }).click();
  await page.waitForFunction(() => [...document.querySelectorAll('audio[data-deck]')].some((a) => !a.paused && a.currentTime > 0.2), null, {
    timeout: 15_000,
  });
  await page.getByRole('button', { name: /^Ouvrir le plein écran — / }).click();
  await page.getByRole('dialog', { name: /^Lecture en cours : / }).waitFor();
  await waitForCover(page, '[role="dialog"]', '/covers/tracks/', 300);

  // The system media controls get the track's own pictures at their sizes.
  const artwork = await page.evaluate(() => navigator.mediaSession.metadata?.artwork.map((a) => [new URL(a.src).pathname, a.sizes]) ?? []);
  const sizes = artwork.map(([, size]) => size).join(' ');
  check(sizes === '96x96 256x256 300x300', `artwork sizes ${sizes}`);
  check(
    artwork.every(([path]) => /^\/covers\/tracks\/\d+(-\d+)?\.webp$/.test(path)),
    `artwork ${JSON.stringify(artwork)}`,
  );

  check(offOrigin.length === 0, `requests off the application: ${offOrigin.join(', ')}`);
  const failed = coverAnswers.filter((answer) => answer.status >= 400);
  check(coverAnswers.length > 0 && failed.length === 0, `cover answers: ${JSON.stringify(failed.length ? failed : coverAnswers)}`);
});
