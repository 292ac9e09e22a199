// What file a deck holds, and how it gets it.
//
// Inside the desktop host the web view cannot load media from the application's own scheme, but it
// can fetch the same bytes and play them from a blob: address. The deck then plays the blob while
// every comparison ("does this deck hold that file?") keeps using the logical /audio/ path. In a
// browser the path is given to the deck as it is.
//
// WebKitGTK's media backend sometimes refuses a perfectly good blob: address (MEDIA_ERR_SRC_NOT_SUPPORTED,
// about one load in two on some machines), while a fresh address for the same bytes then loads. A deck
// that fails that way is therefore given a fresh address of its file, a few times, before the failure
// is let through.

import { forgetSeek } from './deckSeek';
import { isInsideDesktopHost } from '../../bridge/detect';

type BlobEntry = { url: string | null; blob: Blob | null; promise: Promise<string> };

/** Fresh addresses a deck gets for one file before its load failure is let through. */
export const MAX_FRESH_ADDRESSES = 8;
const MEDIA_ERR_SRC_NOT_SUPPORTED = 4;

let needsBlobAddresses: () => boolean = isInsideDesktopHost;
const logicalPaths = new WeakMap<HTMLMediaElement, string>();
const pendingLoads = new WeakMap<HTMLMediaElement, Promise<void>>();
/** Blob address each deck currently plays (decks are few and long-lived). */
const assignedBlobs = new Map<HTMLMediaElement, string>();
/** Every deck given a source through here; its logical path keeps its file's address alive. */
const knownDecks = new Set<HTMLMediaElement>();
/**
 * Decks seen in the document. One that has left it since (its player was mounted anew) is paused for
 * good, so it no longer keeps a track's bytes alive.
 */
const attachedDecks = new WeakSet<HTMLMediaElement>();
/** Fetched files by logical path, shared between decks. */
const blobCache = new Map<string, BlobEntry>();
/** Addresses replaced by a fresh one while a deck may still hold them; released once none does. */
const retiredAddresses = new Set<string>();
/** Fresh addresses each deck has had for its current file. */
const freshAddressCount = new WeakMap<HTMLMediaElement, number>();
/** The file fetched ahead for the next track, kept until a deck takes it or another is fetched ahead. */
let fetchedAhead: string | null = null;

/** Lets tests and the bridge decide how media is addressed. */
export function setBlobAddressPolicy(policy: () => boolean): void {
  needsBlobAddresses = policy;
}

/** The logical path a deck holds: the file it was given, or its own source when set elsewhere. */
export function deckLogicalSource(el: HTMLMediaElement): string {
  return logicalPaths.get(el) ?? el.getAttribute('src') ?? '';
}

/** A deck holds a file when its logical path ends with the file's path. */
export function deckHoldsFile(el: HTMLMediaElement, file: string): boolean {
  return file !== '' && deckLogicalSource(el).endsWith(file);
}

/**
 * Gives a deck a file. The logical path is recorded at once (so comparisons see the new file
 * immediately); the returned promise settles when the deck's source is really set, and rejects when
 * the file cannot be fetched. An empty file empties the deck.
 */
export function setDeckSource(el: HTMLMediaElement, file: string): Promise<void> {
  logicalPaths.set(el, file);
  // Shown on the element too: the blob address says nothing about which file a deck plays.
  el.dataset.file = file;
  forgetSeek(el);
  knownDecks.add(el);
  if (el.isConnected) attachedDecks.add(el);
  freshAddressCount.delete(el);
  if (file === '') {
    el.removeAttribute('src');
    assignedBlobs.delete(el);
    pendingLoads.delete(el);
    revokeUnheldAddresses();
    return Promise.resolve();
  }
  if (!needsBlobAddresses()) {
    el.src = file;
    pendingLoads.delete(el);
    return Promise.resolve();
  }
  watchForRefusedAddresses(el);
  const load = fetchBlobAddress(file).then((url) => {
    // A later call gave this deck another file while this one was fetched.
    if (logicalPaths.get(el) !== file) return;
    if (assignedBlobs.get(el) !== url) {
      el.src = url;
      assignedBlobs.set(el, url);
    }
    revokeUnheldAddresses();
  });
  pendingLoads.set(el, load);
  return load;
}

/**
 * Fetches a file ahead of its track, so that the deck that takes it later starts at once. Only the bytes:
 * no deck is given the file before it plays it, because WebKitGTK's media backend stalls an element that
 * sat loaded and paused for a whole track when it is then rewound and started (its position stays put
 * while it reports playing).
 */
export function fetchAhead(file: string): void {
  if (!file || !needsBlobAddresses()) return;
  fetchedAhead = file;
  fetchBlobAddress(file).catch(() => {
    if (fetchedAhead === file) fetchedAhead = null;
  });
}

/** Settles once the deck's last requested source is in place (at once in a browser). */
export function deckSourceReady(el: HTMLMediaElement): Promise<void> {
  return pendingLoads.get(el) ?? Promise.resolve();
}

/**
 * Waits for the deck's source, then starts it. Rejections are the element's own (or the fetch's); a load
 * refused and being retried with a fresh address is waited for and played.
 */
export async function playDeck(el: HTMLMediaElement): Promise<void> {
  await deckSourceReady(el);
  for (let attempt = 0; ; attempt++) {
    try {
      await el.play();
      return;
    } catch (error) {
      const refused = (error as { name?: unknown } | null)?.name === 'NotSupportedError';
      if (!refused || attempt >= MAX_FRESH_ADDRESSES || !(await loadsWithFreshAddress(el))) throw error;
    }
  }
}

/**
 * Loads the deck's file again from scratch, for a deck that accepted play() but stayed silent: a fresh
 * blob: address of the same bytes inside the host, a new load of the path in a browser. Settles once the
 * new source is in place.
 */
export async function reloadDeckSource(el: HTMLMediaElement): Promise<void> {
  const file = logicalPaths.get(el);
  if (!file) return;
  if (!needsBlobAddresses()) {
    el.load?.();
    return;
  }
  await deckSourceReady(el).catch(() => {});
  const entry = blobCache.get(file);
  if (!entry?.blob) {
    await setDeckSource(el, file);
    return;
  }
  const fresh = URL.createObjectURL(entry.blob);
  if (entry.url !== null && entry.url !== fresh) retiredAddresses.add(entry.url);
  entry.url = fresh;
  assignedBlobs.set(el, fresh);
  el.src = fresh;
  revokeUnheldAddresses();
}

const watchedDecks = new WeakSet<HTMLMediaElement>();

function watchForRefusedAddresses(el: HTMLMediaElement): void {
  if (watchedDecks.has(el)) return;
  watchedDecks.add(el);
  el.addEventListener('error', () => retryWithFreshAddress(el));
  el.addEventListener('loadedmetadata', () => freshAddressCount.delete(el));
}

/** Gives a deck that refused its blob: address a fresh address of the same file, a few times. */
function retryWithFreshAddress(el: HTMLMediaElement): void {
  if (el.error?.code !== MEDIA_ERR_SRC_NOT_SUPPORTED) return;
  const held = assignedBlobs.get(el);
  const entry = blobCache.get(logicalPaths.get(el) ?? '');
  const count = freshAddressCount.get(el) ?? 0;
  if (!held || el.src !== held || !entry?.blob || count >= MAX_FRESH_ADDRESSES) return;
  freshAddressCount.set(el, count + 1);
  const fresh = URL.createObjectURL(entry.blob);
  if (entry.url !== null && entry.url !== fresh) retiredAddresses.add(entry.url);
  entry.url = fresh;
  assignedBlobs.set(el, fresh);
  el.src = fresh;
  revokeUnheldAddresses();
}

/**
 * After a failed play(): true once a deck being retried with a fresh address has loaded; false when no
 * retry is under way or the retries ran out. (The failed load's error event, and so the retry, come
 * before the rejection of play().)
 */
function loadsWithFreshAddress(el: HTMLMediaElement): Promise<boolean> {
  const retrying = () => (freshAddressCount.get(el) ?? 0) > 0 && el.error === null;
  if (el.error === null && el.readyState >= 1) return Promise.resolve(true);
  if (!retrying()) return Promise.resolve(false);
  return new Promise((resolve) => {
    const done = (loaded: boolean) => {
      el.removeEventListener('loadedmetadata', onLoaded);
      el.removeEventListener('error', onError);
      resolve(loaded);
    };
    const onLoaded = () => done(true);
    // The retry listener was added first, so it has already set the next fresh address, if any.
    const onError = () => {
      if (!retrying()) done(false);
    };
    el.addEventListener('loadedmetadata', onLoaded);
    el.addEventListener('error', onError);
  });
}

function fetchBlobAddress(file: string): Promise<string> {
  const cached = blobCache.get(file);
  if (cached) return cached.promise;
  const entry: BlobEntry = { url: null, blob: null, promise: Promise.resolve('') };
  entry.promise = fetch(file)
    .then((response) => {
      if (!response.ok) throw new Error(`${file}: HTTP ${response.status}`);
      return response.blob();
    })
    .then((blob) => {
      entry.blob = blob;
      entry.url = URL.createObjectURL(blob);
      return entry.url;
    })
    .catch((error: unknown) => {
      blobCache.delete(file);
      throw error;
    });
  blobCache.set(file, entry);
  return entry.promise;
}

/** Forgets the decks that were in the document and have left it. */
function forgetRemovedDecks(): void {
  for (const el of knownDecks) {
    if (el.isConnected) attachedDecks.add(el);
    else if (attachedDecks.has(el)) {
      knownDecks.delete(el);
      assignedBlobs.delete(el);
      pendingLoads.delete(el);
    }
  }
}

/** Releases every fetched address that no deck plays any more. */
function revokeUnheldAddresses(): void {
  forgetRemovedDecks();
  const heldAddresses = new Set(assignedBlobs.values());
  const wantedFiles = new Set([...knownDecks].map((el) => logicalPaths.get(el)));
  if (fetchedAhead !== null) wantedFiles.add(fetchedAhead);
  for (const [file, entry] of blobCache) {
    if (entry.url === null || heldAddresses.has(entry.url) || wantedFiles.has(file)) continue;
    URL.revokeObjectURL(entry.url);
    blobCache.delete(file);
  }
  for (const address of retiredAddresses) {
    if (heldAddresses.has(address)) continue;
    URL.revokeObjectURL(address);
    retiredAddresses.delete(address);
  }
}

/** Number of blob addresses currently alive (for tests and diagnostics). */
export function liveBlobAddressCount(): number {
  return [...blobCache.values()].filter((entry) => entry.url !== null).length;
}
