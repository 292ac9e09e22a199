// Addresses of the hosted service derived from the build settings.

/** The `wss` (or `ws` for a plain HTTP origin) form of an HTTP origin, same host. */
export function webSocketOrigin(httpOrigin: string): string {
  return httpOrigin.replace(/^http(s?):\/\//, (_match, secure: string) => (secure ? 'wss://' : 'ws://'));
}
