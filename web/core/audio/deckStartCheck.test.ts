import { confirmDeckKeepsPlaying, confirmDeckSounds } from './deckStartCheck';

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

describe('confirmDeckKeepsPlaying', () => {
  /** Positions of the deck after each 100 ms (null: paused from then on). */
  type Course = (number | null)[];
  const steady = (from: number, steps: number): Course => Array.from({ length: steps }, (_, i) => from + 0.1 * (i + 1));

  it.each<[string, Course, boolean, number]>([
    ['plays on past what the backend queues', steady(12, 14), true, 1300],
    // The stall after a move: a second of position at once, then nothing, while it says it plays.
    ['runs a second on at once, then stands still', [12.5, 12.96, ...Array<number>(30).fill(12.96)], false, 900],
    ['stands still a moment after starting, then plays on', [12.1, 12.2, 12.2, 12.2, 12.2, ...steady(12.2, 12)], true, 1700],
    ['never moves', Array<number>(45).fill(12), false, 1600],
    [
      'moves only after a long wait (a slow start, given up and loaded again)',
      [...Array<number>(17).fill(12), ...steady(12, 14)],
      false,
      1600,
    ],
    ['is paused meanwhile, even with time moved', [12.1, null, null], false, 4000],
  ])('%s', async (_case, course, expected, answeredBy) => {
    const deck = new Deck();
    let answeredAt: number | null = null;
    let answer: boolean | null = null;
    const started = Date.now();
    void confirmDeckKeepsPlaying(deck as unknown as HTMLMediaElement, { now: () => Date.now() }).then((v) => {
      answer = v;
      answeredAt = Date.now() - started;
    });
    for (const position of course) {
      await vi.advanceTimersByTimeAsync(100);
      if (position === null) deck.paused = true;
      else deck.currentTime = position;
    }
    await vi.advanceTimersByTimeAsync(5000);
    expect(answer).toBe(expected);
    expect(answeredAt).not.toBeNull();
    expect(answeredAt!).toBeLessThanOrEqual(answeredBy + 100);
  });

  it('answers false on an error at once', async () => {
    const deck = new Deck();
    const answer = confirmDeckKeepsPlaying(deck as unknown as HTMLMediaElement);
    deck.error = { code: 3, message: 'decode' };
    deck.dispatchEvent(new Event('error'));
    await vi.advanceTimersByTimeAsync(1);
    await expect(answer).resolves.toBe(false);
  });
});
