import { watchForStalls } from './deckStallWatch';

class Deck {
  currentTime = 10;
  paused = false;
  ended = false;
  seeking = false;
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe('watchForStalls', () => {
  it('reports a deck that plays with its position standing still, once per stall, and never one that moves, pauses or seeks', async () => {
    const deck = new Deck();
    const stalls = vi.fn();
    const stop = watchForStalls(() => deck as unknown as HTMLMediaElement, stalls);
    for (let i = 0; i < 10; i++) {
      deck.currentTime += 0.5;
      await vi.advanceTimersByTimeAsync(500);
    }
    deck.paused = true;
    await vi.advanceTimersByTimeAsync(5000);
    deck.paused = false;
    deck.seeking = true;
    await vi.advanceTimersByTimeAsync(5000);
    expect(stalls).not.toHaveBeenCalled();

    deck.seeking = false;
    await vi.advanceTimersByTimeAsync(3000);
    expect(stalls).toHaveBeenCalledTimes(1);
    expect(stalls).toHaveBeenCalledWith(deck);
    await vi.advanceTimersByTimeAsync(3000);
    expect(stalls).toHaveBeenCalledTimes(2);
    stop();
    await vi.advanceTimersByTimeAsync(10_000);
    expect(stalls).toHaveBeenCalledTimes(2);
  });
});
