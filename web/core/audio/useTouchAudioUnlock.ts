// Touch browsers start media only from a gesture: the first touch or click anywhere plays deck a for an
// instant, muted, so that later programmatic starts are allowed. The desktop host needs none of this.

import { useEffect } from 'react';
import type { RefObject } from 'react';
import { isInsideDesktopHost } from '../../bridge/detect';

export async function unlockDeck(deck: HTMLMediaElement): Promise<void> {
  const wasMuted = deck.muted;
  deck.muted = true;
  try {
    await deck.play();
    deck.pause();
  } finally {
    deck.muted = wasMuted;
    deck.currentTime = 0;
  }
}

export function useTouchAudioUnlock(deckRef: RefObject<HTMLMediaElement | null>): void {
  useEffect(() => {
    if (isInsideDesktopHost()) return;
    let attempted = false;
    const unlock = () => {
      if (attempted) return;
      const deck = deckRef.current;
      if (!deck) return;
      attempted = true;
      remove();
      unlockDeck(deck).catch(() => {});
    };
    const remove = () => {
      document.removeEventListener('touchstart', unlock);
      document.removeEventListener('click', unlock);
    };
    document.addEventListener('touchstart', unlock, { passive: true });
    document.addEventListener('click', unlock);
    return remove;
  }, [deckRef]);
}
