// Where the player runs decides how a deck gets its media. The host bridge owns host detection; until
// the player uses it everywhere, this is the single place the audio code asks.

/** Protocols from which the web view's media backend loads media by itself. */
const MEDIA_PROTOCOLS = new Set(['http:', 'https:', 'file:', 'blob:', 'data:', 'about:']);

type HostGlobals = { __CALMERIA_HOST__?: unknown };

/**
 * Whether the page runs inside the desktop host: the host's marker flag is set, or the page came
 * from the host's own asset scheme (which no ordinary browser serves).
 */
export function isInsideDesktopHost(): boolean {
  if ((globalThis as HostGlobals).__CALMERIA_HOST__) return true;
  const protocol = typeof location === 'undefined' ? 'about:' : location.protocol;
  return !MEDIA_PROTOCOLS.has(protocol);
}
