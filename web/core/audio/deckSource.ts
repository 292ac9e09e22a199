// What file a deck holds, and how it gets it.
//
// Inside the desktop host the web view cannot load media from the application's own scheme, but it
// can fetch the same bytes and play them from a blob: address. The deck then plays the blob while
// every comparison ("does this deck hold that file?") keeps using the logical /audio/ path. In a
// browser the path is given to the deck as it is.

import { isInsideDesktopHost } from './desktopHost';

type BlobEntry = { url: string | null; promise: Promise<string> };

let needsBlobAddresses: () => boolean = isInsideDesktopHost;
const logicalPaths = new WeakMap<HTMLMediaElement, string>();
const pendingLoads = new WeakMap<HTMLMediaElement, Promise<void>>();
/** Blob address each deck currently plays (decks are few and long-lived). */
const assignedBlobs = new Map<HTMLMediaElement, string>();
/** Every deck given a source through here; its logical path keeps its file's address alive. */
const knownDecks = new Set<HTMLMediaElement>();
/** Fetched files by logical path, shared between decks. */
const blobCache = new Map<string, BlobEntry>();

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
  knownDecks.add(el);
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

/** Settles once the deck's last requested source is in place (at once in a browser). */
export function deckSourceReady(el: HTMLMediaElement): Promise<void> {
  return pendingLoads.get(el) ?? Promise.resolve();
}

/** Waits for the deck's source, then starts it. Rejections are the element's own (or the fetch's). */
export async function playDeck(el: HTMLMediaElement): Promise<void> {
  await deckSourceReady(el);
  await el.play();
}

function fetchBlobAddress(file: string): Promise<string> {
  const cached = blobCache.get(file);
  if (cached) return cached.promise;
  const entry: BlobEntry = { url: null, promise: Promise.resolve('') };
  entry.promise = fetch(file)
    .then((response) => {
      if (!response.ok) throw new Error(`${file}: HTTP ${response.status}`);
      return response.blob();
    })
    .then((blob) => {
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

/** Releases every fetched address that no deck plays any more. */
function revokeUnheldAddresses(): void {
  const heldAddresses = new Set(assignedBlobs.values());
  const wantedFiles = new Set([...knownDecks].map((el) => logicalPaths.get(el)));
  for (const [file, entry] of blobCache) {
    if (entry.url === null || heldAddresses.has(entry.url) || wantedFiles.has(file)) continue;
    URL.revokeObjectURL(entry.url);
    blobCache.delete(file);
  }
}

/** Number of blob addresses currently alive (for tests and diagnostics). */
export function liveBlobAddressCount(): number {
  return [...blobCache.values()].filter((entry) => entry.url !== null).length;
}
