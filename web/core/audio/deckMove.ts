/**
 * Moving a deck that has been loaded. Inside the desktop host, WebKitGTK's media backend often leaves an
 * element that is moved while loaded standing still about a second past the new place: it reports
 * "playing", never errs, and is silent (bench/deck_repro `seeks=60`: 39 of 60 moves stood still over
 * `blob:` addresses, 5 of 10 over plain HTTP, and once one has, every later move of that element does).
 * An element loaded afresh and placed before it starts does not (0 of 40, playing again 0.13 s after the
 * move at the median, 0.17 s at worst). So there a move is a fresh load at the new place; in a browser it
 * is an ordinary seek.
 */
import { reloadDeckSource } from './deckSource';
import { seekDeck } from './deckSeek';
import { isInsideDesktopHost } from '../../bridge/detect';

const HAVE_METADATA = 1;
/** A fresh load whose metadata takes longer than this is placed anyway; starting it tells what went wrong. */
export const METADATA_WAIT_MS = 5000;

let movesLoadAfresh: () => boolean = isInsideDesktopHost;

/** Lets tests decide whether a move loads the deck afresh. */
export function setFreshLoadMovePolicy(policy: () => boolean): void {
  movesLoadAfresh = policy;
}

/** Whether moving a loaded deck must load it afresh here. */
export function movesNeedFreshLoad(): boolean {
  return movesLoadAfresh();
}

/**
 * Loads the deck's file afresh and places it at `seconds` once its metadata is in, ready to be started.
 * Used for every move of a deck that has played or sat loaded, where the host's media backend would stall.
 */
export async function reloadDeckAt(el: HTMLMediaElement, seconds: number, { metadataWaitMs = METADATA_WAIT_MS } = {}): Promise<void> {
  await reloadDeckSource(el);
  if (el.readyState < HAVE_METADATA) await metadataOrError(el, metadataWaitMs);
  if (seconds > 0) seekDeck(el, seconds);
}

function metadataOrError(el: HTMLMediaElement, waitMs: number): Promise<void> {
  return new Promise((resolve) => {
    const done = () => {
      clearTimeout(timer);
      el.removeEventListener('loadedmetadata', done);
      el.removeEventListener('error', done);
      resolve();
    };
    const timer = setTimeout(done, waitMs);
    el.addEventListener('loadedmetadata', done);
    el.addEventListener('error', done);
  });
}
