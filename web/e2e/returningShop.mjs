// A returning shop for page tests: the AI disclosure acknowledged, the onboarding answered, both
// spotlight tours seen and the library reorganised, so that a test lands on the page it opens instead of
// the first-run guidance.
//
// The page tests' fixtures (e2e/fixtures.mjs) apply it to every test's browser context unless the test
// runs under `test.use({ firstStart: true })`. Files that make their own browser context call
// `asReturningShop(context)`; the host's end-to-end tests put `returningShopScript()` in front of their
// page script. The flags are written once
// per storage, before the application's own scripts run, and only where a key is absent; a marker key
// remembers it, so a test that later removes a flag (to read the disclosure again, say) keeps it removed
// across reloads.

/** The flags' storage keys and the values of a shop that has been through the first start. */
export const RETURNING_SHOP_FLAGS = Object.freeze({
  'calmeria:ai-disclosure-acknowledged-v1': 'true',
  'calmeria:onboarded': JSON.stringify({ businessType: 'restaurant', moods: ['chill'], completedAt: 1_700_000_000_000 }),
  'calmeria:player-tour-completed-v1': '1700000000000',
  'calmeria:playlist-tour-completed-v1': '1700000000000',
  // Its library was reorganised already: no reorganisation notice.
  'calmeria:migration-version': '2',
});

/** Not a key of the application: tells the seeding that this storage was seeded already. */
export const SEEDED_MARKER = 'calmeria-e2e:returning-shop';

/** Runs in the page, before its scripts. Self-contained: it is also shipped as source text. */
function seedFlags({ flags, marker }) {
  try {
    if (localStorage.getItem(marker) !== null) return;
    for (const [key, value] of Object.entries(flags)) {
      if (localStorage.getItem(key) === null) localStorage.setItem(key, value);
    }
    localStorage.setItem(marker, '1');
  } catch {
    // a document without storage (an opaque origin) has nothing to seed
  }
}

/** Makes every page of a Playwright browser context start as a returning shop. */
export async function asReturningShop(context) {
  await context.addInitScript(seedFlags, { flags: RETURNING_SHOP_FLAGS, marker: SEEDED_MARKER });
}

/** The same seeding as a plain script, for page scripts injected at document start (the host's tests). */
export function returningShopScript() {
  const argument = JSON.stringify({ flags: RETURNING_SHOP_FLAGS, marker: SEEDED_MARKER });
  return `(${seedFlags.toString()})(${argument});\n`;
}
