/**
 * Hands notices to the notice library, which is not part of the first screen: it is fetched with the
 * first notice raised. Notices raised while it loads wait here, in order; the library itself keeps a
 * raised notice until the notice area subscribes, so none is lost on the way. Once loaded, a notice is
 * handed over at once.
 */
import type { toast as ToastApi } from 'sonner';

export type NoticeLibrary = typeof ToastApi;
type Delivery = (library: NoticeLibrary) => void;

const TAG = '[notices]';

let library: NoticeLibrary | null = null;
let loading: Promise<NoticeLibrary> | null = null;
const waiting: Delivery[] = [];
let wanted = false;
const wantedListeners = new Set<() => void>();

function handOver(loaded: NoticeLibrary): void {
  library = loaded;
  for (const delivery of waiting.splice(0)) {
    try {
      delivery(loaded);
    } catch (error) {
      console.error(TAG, 'a notice could not be raised', error);
    }
  }
}

/** Fetches the notice library (once) and raises the notices that waited for it. */
export function loadNoticeLibrary(): Promise<NoticeLibrary> {
  loading ??= import('sonner').then(
    ({ toast }) => {
      handOver(toast);
      return toast;
    },
    (error: unknown) => {
      // The next notice tries again; the waiting ones stay.
      loading = null;
      console.error(TAG, 'the notice library could not be loaded', error);
      throw error;
    },
  );
  return loading;
}

function markWanted(): void {
  if (wanted) return;
  wanted = true;
  for (const listener of [...wantedListeners]) listener();
}

/** Raises a notice through the library, now if it is loaded, else as soon as it is. */
export function deliverNotice(delivery: Delivery): void {
  markWanted();
  if (library) {
    delivery(library);
    return;
  }
  waiting.push(delivery);
  loadNoticeLibrary().catch(() => {});
}

/** Whether a notice was raised in this page yet (the notice area mounts its display from then on). */
export function isNoticeAreaWanted(): boolean {
  return wanted;
}

export function onNoticeAreaWanted(listener: () => void): () => void {
  wantedListeners.add(listener);
  return () => {
    wantedListeners.delete(listener);
  };
}
