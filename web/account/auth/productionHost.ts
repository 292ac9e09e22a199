// Whether the page runs on a production host, where the guest bypass must not start by accident.

export interface PageOrigin {
  hostname: string;
  protocol: string;
}

/** The two custom schemes of the native mobile shell. */
const MOBILE_SHELL_PROTOCOLS = new Set(['capacitor:', 'ionic:']);

/**
 * A host is production unless it is empty, `localhost`, `127.0.0.1`, a `.local` name or a preview host,
 * and unless the page runs inside the native mobile shell.
 */
export function isProductionHost(page: PageOrigin, previewHostSuffix: string, insideNativeShell: boolean): boolean {
  if (insideNativeShell || MOBILE_SHELL_PROTOCOLS.has(page.protocol)) return false;
  const host = page.hostname.toLowerCase();
  if (host === '' || host === 'localhost' || host === '127.0.0.1') return false;
  if (host.endsWith('.local')) return false;
  if (previewHostSuffix && host.endsWith(previewHostSuffix.toLowerCase())) return false;
  return true;
}
