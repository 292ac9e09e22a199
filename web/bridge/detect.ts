/** Whether the page runs inside the desktop host. */
import { HOST_ASSET_HOST, HOST_ASSET_SCHEME } from './hostGlobals';

/** True when the host has set its marker flag on the page; read at each call. */
export function isDesktopHost(): boolean {
  return typeof window !== 'undefined' && window.__CALMERIA_HOST__ === true;
}

/** Protocols from which the web view's media backend loads media by itself. */
const MEDIA_PROTOCOLS = new Set(['http:', 'https:', 'file:', 'blob:', 'data:', 'about:']);

/**
 * How the audio code decides, at each call, whether decks need `blob:` addresses: the host's marker flag
 * is set, or the page came from a protocol no ordinary browser serves (the host's asset scheme), which
 * holds even before the host's script has run.
 */
export function isInsideDesktopHost(): boolean {
  if ((globalThis as { __CALMERIA_HOST__?: unknown }).__CALMERIA_HOST__) return true;
  const protocol = typeof location === 'undefined' ? 'about:' : location.protocol;
  return !MEDIA_PROTOCOLS.has(protocol);
}

/**
 * Computed once when the module loads: a window exists, and either the host's programming interface is
 * present, or the page came through the host's asset scheme or from its local asset host name.
 */
export function detectDesktop(win: Window | undefined = typeof window === 'undefined' ? undefined : window): boolean {
  if (!win) return false;
  if (win.__CALMERIA_BRIDGE__ !== undefined) return true;
  const { protocol, hostname } = win.location;
  return protocol === HOST_ASSET_SCHEME || hostname === HOST_ASSET_HOST;
}

export const IS_DESKTOP: boolean = detectDesktop();
