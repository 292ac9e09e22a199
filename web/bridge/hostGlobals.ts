/**
 * The globals through which the page meets the desktop host. The host's document-start script defines
 * the marker flag, the programming interface and the operating-system facts; the bootstrap defines the
 * desktop information record. In an ordinary browser none of them exists but the record.
 */

/** An event as the host delivers it to a listener. */
export interface HostEvent<T = unknown> {
  event: string;
  id: number;
  payload: T;
  /** The window the event is addressed to, when the host names it (today's host has one window and never does). */
  windowLabel?: string;
}

/** The host's programming interface on the page (`window.__CALMERIA_BRIDGE__`). */
export interface HostApi {
  invoke<T = unknown>(command: string, args?: Record<string, unknown>): Promise<T>;
  listen<T = unknown>(event: string, handler: (event: HostEvent<T>) => void): Promise<() => Promise<void>>;
  unlisten(event: string, id: number): Promise<void>;
  emit(event: string, payload?: unknown): Promise<void>;
}

/** Facts about the operating system that the host hands the page before any script runs. */
export interface HostOsInfo {
  platform: string;
  version: string;
}

/** The desktop information record, set by the bootstrap; "unknown" where detection failed. */
export interface DesktopInfo {
  os: string;
  osVer: string;
  appVer: string;
}

declare global {
  interface Window {
    __CALMERIA_HOST__?: boolean;
    __CALMERIA_BRIDGE__?: HostApi;
    __CALMERIA_OS__?: HostOsInfo;
    __CALMERIA_DESKTOP__?: DesktopInfo;
  }
}

/** The scheme and host name under which the host serves the page. */
export const HOST_ASSET_SCHEME = 'calmeria:';
/** The host name a host serves its assets under where it cannot use a scheme of its own. */
export const HOST_ASSET_HOST = 'calmeria.localhost';
