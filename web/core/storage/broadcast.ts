/**
 * Keeps one store in step across the windows of the application over a broadcast channel: every local
 * change posts the selected fields; a received message is applied to the local store without being posted
 * again. Where broadcast channels do not exist, the store simply stays local.
 */
import type { StoreApi } from 'zustand';

export interface BroadcastSyncOptions<S, M extends object> {
  /** Channel name, such as "calmeria:ui". */
  channel: string;
  /** The fields to post after a change. */
  select: (state: S) => M;
  /** Checks a received message; a message that fails is ignored. */
  accept: (data: unknown) => data is M;
  /** Log tag, such as "[uiStore]". */
  tag: string;
}

/** Starts the synchronisation; returns the function that stops it and closes the channel. */
export function syncStoreOverBroadcast<S, M extends object>(
  store: Pick<StoreApi<S>, 'getState' | 'setState' | 'subscribe'>,
  { channel: name, select, accept, tag }: BroadcastSyncOptions<S, M>,
): () => void {
  if (typeof BroadcastChannel === 'undefined') return () => {};
  let channel: BroadcastChannel;
  try {
    channel = new BroadcastChannel(name);
  } catch (error) {
    console.warn(`${tag} broadcast channel unavailable:`, error);
    return () => {};
  }
  let applyingRemote = false;

  channel.onmessage = (event: MessageEvent) => {
    if (!accept(event.data)) return;
    applyingRemote = true;
    try {
      store.setState(event.data as unknown as Partial<S>);
    } finally {
      applyingRemote = false;
    }
  };

  const unsubscribe = store.subscribe((state) => {
    if (applyingRemote) return;
    try {
      channel.postMessage(select(state));
    } catch (error) {
      console.warn(`${tag} broadcast failed:`, error);
    }
  });

  return () => {
    unsubscribe();
    channel.onmessage = null;
    channel.close();
  };
}
