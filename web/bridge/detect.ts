/** Whether the page runs inside the desktop host. */
import { HOST_ASSET_HOST, HOST_ASSET_SCHEME } from './hostGlobals';

/** True when the host has set its marker flag on the page; read at each call. */
export function isDesktopHost(): boolean {
  return typeof window !== 'undefined' && window.__CALMERIA_HOST__ === true;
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
