/**
 * Forwards every like and unlike of a track (the window event `calmeria:like-sync`) to the service with
 * `likes.toggle`, each once and in the order they happened: a toggle goes out only when the one before it
 * has been answered (or has failed), so the service never sees an unlike overtake its like. Failures are
 * silent and nothing is retried; the local like set stays the authority. With no service configured the
 * client fails every call at once and nothing leaves the computer.
 */
import { useEffect } from 'react';
import { isComposedId } from '../../core/composed/composedTrack';
import { LIKE_SYNC_EVENT } from '../../core/player/likedTracks';
import { isPlainObject } from '../../core/storage/values';
import type { RpcClient } from '../rpc/rpcClient';
import { useRpcClient } from '../rpc/RpcProvider';

export interface LikeToggle {
  trackId: number;
  action: 'add' | 'remove';
}

/** A toggle that gets no answer within this time counts as failed, so later ones are not held up. */
export const LIKE_TOGGLE_TIMEOUT_MS = 20_000;

/** The toggle an event's `detail` describes, or null when it names no track or no known action. */
export function likeToggleFromDetail(detail: unknown): LikeToggle | null {
  if (!isPlainObject(detail) || detail.trackId == null || detail.action == null) return null;
  const { trackId: rawId, action } = detail;
  if (action !== 'add' && action !== 'remove') return null;
  const trackId = typeof rawId === 'number' ? rawId : Number.parseInt(String(rawId), 10);
  if (!Number.isFinite(trackId)) return null;
  return { trackId, action };
}

/** Sends the toggles handed to it one after the other; returns the promise of the last one sent. */
export function createLikeToggleSender(client: RpcClient, timeoutMs = LIKE_TOGGLE_TIMEOUT_MS) {
  let previous: Promise<void> = Promise.resolve();
  return function send(toggle: LikeToggle): Promise<void> {
    previous = previous.then(async () => {
      const abort = new AbortController();
      const timer = setTimeout(() => abort.abort(), timeoutMs);
      try {
        await client.mutate('likes.toggle', toggle, { signal: abort.signal });
      } catch {
        // Best effort: the local like set is the truth.
      } finally {
        clearTimeout(timer);
      }
    });
    return previous;
  };
}

/** Installs the `calmeria:like-sync` listener for as long as the calling component is mounted. */
export function useLikeSync(): void {
  const client = useRpcClient();
  useEffect(() => {
    const send = createLikeToggleSender(client);
    const onLikeSync = (event: Event) => {
      const toggle = likeToggleFromDetail((event as CustomEvent<unknown>).detail);
      // A composed track's like stays on this computer.
      if (toggle && !isComposedId(toggle.trackId)) void send(toggle);
    };
    window.addEventListener(LIKE_SYNC_EVENT, onLikeSync);
    return () => window.removeEventListener(LIKE_SYNC_EVENT, onLikeSync);
  }, [client]);
}
