/** The two primitives every other bridge operation is built on: invoke a host call, listen to a host event. */
import type { HostApi, HostEvent } from './hostGlobals';

/** The host's programming interface, or a failure when the page runs in an ordinary browser. */
function hostApi(): HostApi {
  const api = typeof window === 'undefined' ? undefined : window.__CALMERIA_BRIDGE__;
  if (!api) throw new Error("L'application de bureau n'est pas disponible");
  return api;
}

/** Invokes a host command or service operation; resolves to its result. */
export async function hostInvoke<T = unknown>(command: string, args: Record<string, unknown> = {}): Promise<T> {
  return hostApi().invoke<T>(command, args);
}

/**
 * The label of the host's one window, the one this page lives in. The host delivers to a page only the
 * events meant for its window and does not name it, so an event without a label is addressed to `main`.
 */
export const HOST_WINDOW_LABEL = 'main';

export interface ListenOptions {
  /** Only events addressed to this window; from any source when absent. */
  windowLabel?: string;
}

/** An operation that ends a subscription: the local handler is dropped and the host forgets it. */
export type Unlisten = () => Promise<void>;

/** Subscribes `handler` to a host event; resolves once the host has registered the subscription. */
export async function hostListen<T = unknown>(
  event: string,
  handler: (event: HostEvent<T>) => void,
  options: ListenOptions = {},
): Promise<Unlisten> {
  const { windowLabel } = options;
  const filtered =
    windowLabel === undefined
      ? handler
      : (received: HostEvent<T>) => {
          if ((received.windowLabel ?? HOST_WINDOW_LABEL) === windowLabel) handler(received);
        };
  return hostApi().listen<T>(event, filtered);
}
