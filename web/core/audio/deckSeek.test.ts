import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import { RUN_AWAY_S, SEEK_WATCH_MS, forgetSeek, recoverRunawayEnd, seekDeck } from './deckSeek';

// A deck whose clock the test moves: `plays(seconds)` is the backend reporting a position while playing.
function deck(duration = 100) {
  const el = new EventTarget() as EventTarget & {
    currentTime: number;
    duration: number;
    paused: boolean;
    seeks: number[];
    play: () => Promise<void>;
  };
  let time = 0;
  el.seeks = [];
  Object.defineProperty(el, 'currentTime', {
    get: () => time,
    set: (value: number) => {
      time = value;
      el.seeks.push(value);
    },
  });
  el.duration = duration;
  el.paused = false;
  el.play = vi.fn(async () => {
    el.paused = false;
  });
  return {
    el,
    media: el as unknown as HTMLMediaElement,
    plays(seconds: number) {
      time = seconds;
      el.dispatchEvent(new Event('timeupdate'));
    },
    ends() {
      time = duration;
      el.paused = true;
    },
  };
}

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['performance'] });
  vi.spyOn(console, 'warn').mockImplementation(() => {});
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

it.each([
  {
    name: 'plays on from where it was moved',
    after: [
      [250, 90.25],
      [500, 90.5],
    ],
    seeks: [90],
  },
  { name: 'runs ahead and is moved back', after: [[250, 99.4]], seeks: [90, 90] },
  {
    name: 'keeps running away: moved back twice, then left',
    after: [
      [100, 98],
      [200, 99],
      [300, 99.5],
      [400, 99.8],
    ],
    seeks: [90, 90, 90],
  },
  {
    name: 'runs ahead only after the watch',
    after: [
      [100, 90.1],
      [SEEK_WATCH_MS + 200, 99],
    ],
    seeks: [90],
  },
])('a deck that $name', ({ after, seeks }) => {
  const { el, media, plays } = deck();
  seekDeck(media, 90);
  plays(90);
  let elapsed = 0;
  for (const [at, position] of after) {
    vi.advanceTimersByTime(at - elapsed);
    elapsed = at;
    plays(position);
  }
  expect(el.seeks).toEqual(seeks);
});

it('time really played is not running away', () => {
  const { el, media, plays } = deck();
  seekDeck(media, 10);
  plays(10);
  vi.advanceTimersByTime(1500);
  plays(10 + 1.5 + RUN_AWAY_S - 0.1);
  expect(el.seeks).toEqual([10]);
});

it('a deck moved elsewhere by someone else is left there', () => {
  const { el, media, plays } = deck();
  seekDeck(media, 9);
  plays(9);
  vi.advanceTimersByTime(500);
  el.currentTime = 90;
  el.dispatchEvent(new Event('seeking'));
  plays(90);
  expect(el.seeks).toEqual([9, 90]);
  expect(recoverRunawayEnd(media)).toBe(false);
});

it('a paused deck is watched from when it plays', () => {
  const { el, media, plays } = deck();
  el.paused = true;
  seekDeck(media, 30);
  vi.advanceTimersByTime(5000);
  el.paused = false;
  plays(30);
  vi.advanceTimersByTime(200);
  plays(80);
  expect(el.seeks).toEqual([30, 30]);
});

it('a deck that played out the little that was left after its seek really ends', () => {
  const { el, media, plays, ends } = deck();
  seekDeck(media, 96.5);
  plays(96.5);
  vi.advanceTimersByTime(1500);
  plays(98);
  vi.advanceTimersByTime(2000);
  ends();
  expect(recoverRunawayEnd(media)).toBe(false);
  expect(el.play).not.toHaveBeenCalled();
});

it.each([
  { name: 'a seek that ran to the end is moved back and played', target: 40, forget: false, recovered: true },
  { name: 'a seek close to the end really ends', target: 99, forget: false, recovered: false },
  { name: 'a deck given another file ends as usual', target: 40, forget: true, recovered: false },
])('at the end: $name', ({ target, forget, recovered }) => {
  const { el, media, plays, ends } = deck();
  seekDeck(media, target);
  plays(target);
  if (forget) forgetSeek(media);
  ends();
  expect(recoverRunawayEnd(media)).toBe(recovered);
  expect(el.play).toHaveBeenCalledTimes(recovered ? 1 : 0);
  expect(el.seeks.at(-1)).toBe(recovered ? target : target);
  expect(el.currentTime).toBe(recovered ? target : 100);
});
