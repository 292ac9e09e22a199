// The Chromium every page test launches: Debian's (or CALMERIA_CHROMIUM), headless, with nothing of its own
// reaching the network (no updates, sync or background requests), so that the tests' check that nothing
// leaves the computer sees only what the application asks for.
export const CHROMIUM = process.env.CALMERIA_CHROMIUM ?? '/usr/bin/chromium';

export const CHROMIUM_ARGS = [
  '--headless',
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];
