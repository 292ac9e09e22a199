import { confirmDeckSounds } from './deckStartCheck';

class Deck extends EventTarget {
  currentTime = 12;
  paused = false;
  error: { code: number; message: string } | null = null;
  readyState = 4;
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe('confirmDeckSounds', () => {
  it.each([
    ['its position moves on', (d: Deck) => (d.currentTime += 0.2), true],
    ['its position stays put', () => {}, false],
    ['it reports an error', (d: Deck) => ((d.error = { code: 4, message: '' }), d.dispatchEvent(new Event('error'))), false],
    ['it is paused meanwhile, even with time moved', (d: Deck) => ((d.paused = true), (d.currentTime += 1)), false],
  ])('answers within the second whether the deck is heard: %s', async (_case, happen, expected) => {
    const deck = new Deck();
    const answer = confirmDeckSounds(deck as unknown as HTMLMediaElement);
    await vi.advanceTimersByTimeAsync(300);
    happen(deck);
    await vi.advanceTimersByTimeAsync(1000);
    await expect(answer).resolves.toBe(expected);
  });

  it('answers as soon as the position moves, without waiting for the deadline', async () => {
    const deck = new Deck();
    let answered: boolean | null = null;
    void confirmDeckSounds(deck as unknown as HTMLMediaElement).then((v) => (answered = v));
    deck.currentTime += 0.05;
    await vi.advanceTimersByTimeAsync(60);
    expect(answered).toBe(true);
  });
});
