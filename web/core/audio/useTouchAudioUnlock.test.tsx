import { renderHook } from '@testing-library/react';
import { useTouchAudioUnlock } from './useTouchAudioUnlock';

function deckRef() {
  const deck = document.createElement('audio');
  deck.currentTime = 0;
  const play = vi.spyOn(deck, 'play').mockImplementation(async () => {
    // The unlock must play while muted.
    expect(deck.muted).toBe(true);
  });
  const pause = vi.spyOn(deck, 'pause').mockImplementation(() => {});
  return { ref: { current: deck }, deck, play, pause };
}

afterEach(() => {
  Reflect.deleteProperty(globalThis, '__CALMERIA_HOST__');
});

describe('useTouchAudioUnlock', () => {
  it('plays deck a once, muted, on the first touch or click, then restores it', async () => {
    const { ref, deck, play, pause } = deckRef();
    renderHook(() => useTouchAudioUnlock(ref));
    document.body.dispatchEvent(new Event('touchstart', { bubbles: true }));
    document.body.click();
    await Promise.resolve();
    await Promise.resolve();
    expect(play).toHaveBeenCalledTimes(1);
    expect(pause).toHaveBeenCalledTimes(1);
    expect(deck.muted).toBe(false);
    expect(deck.currentTime).toBe(0);
  });

  it('is skipped inside the desktop host', () => {
    (globalThis as { __CALMERIA_HOST__?: boolean }).__CALMERIA_HOST__ = true;
    const { ref, play } = deckRef();
    renderHook(() => useTouchAudioUnlock(ref));
    document.body.click();
    expect(play).not.toHaveBeenCalled();
  });

  it('ignores a refused start and does not try again', async () => {
    const { ref, deck, play } = deckRef();
    play.mockRejectedValue(new DOMException('no', 'NotAllowedError'));
    renderHook(() => useTouchAudioUnlock(ref));
    document.body.click();
    await Promise.resolve();
    await Promise.resolve();
    document.body.click();
    expect(play).toHaveBeenCalledTimes(1);
    expect(deck.muted).toBe(false);
  });
});
