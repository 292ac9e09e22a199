// Notices a deck that says it plays while its position stands still. WebKitGTK's media backend can leave
// an element routed through Web Audio in that state after a seek: "playing", never paused, no error, and
// silent for as long as nobody looks. Only the position tells.

/** How often the position is looked at. */
export const STALL_CHECK_MS = 500;
/** A playing deck whose position has not moved for this long has stalled. */
export const STALL_AFTER_MS = 2500;

/**
 * Watches the deck `currentDeck()` returns and calls `onStall` once each time it stalls (the watch starts
 * over after each call). Returns the function that stops watching.
 */
export function watchForStalls(
  currentDeck: () => HTMLMediaElement | null,
  onStall: (deck: HTMLMediaElement) => void,
  { checkMs = STALL_CHECK_MS, stallMs = STALL_AFTER_MS, now = () => Date.now() } = {},
): () => void {
  let watched: HTMLMediaElement | null = null;
  let lastTime = -1;
  let movedAt = now();
  const timer = setInterval(() => {
    const deck = currentDeck();
    const time = deck ? deck.currentTime : -1;
    const playing = deck !== null && !deck.paused && !deck.ended && !deck.seeking;
    if (deck !== watched || time !== lastTime || !playing) {
      watched = deck;
      lastTime = time;
      movedAt = now();
      return;
    }
    if (now() - movedAt >= stallMs) {
      movedAt = now();
      onStall(deck);
    }
  }, checkMs);
  return () => clearInterval(timer);
}
