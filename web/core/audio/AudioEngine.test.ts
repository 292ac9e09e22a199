// The engine's bookkeeping, on a fake clock with stand-in decks. The sound itself (curves, timing on
// the audio thread, real elements) is tested in Chromium: see e2e/audioEngine.e2e.mjs.
import { AudioEngine } from './AudioEngine';

class StandInDeck {
  private source = '';
  readonly dataset: Record<string, string> = {};
  paused = true;
  currentTime = 0;
  duration = Number.NaN;
  play = vi.fn(async () => {
    this.paused = false;
  });
  pause = vi.fn(() => {
    this.paused = true;
  });
  /** A new source starts over, with its length unknown until its metadata, as an element does. */
  get src() {
    return this.source;
  }
  set src(value: string) {
    this.source = value;
    this.currentTime = 0;
    this.duration = Number.NaN;
  }
  load = vi.fn(() => {
    this.currentTime = 0;
  });
  getAttribute(name: string) {
    return name === 'src' && this.src ? this.src : null;
  }
  removeAttribute() {
    this.src = '';
  }
}

function standInGain() {
  return {
    gain: {
      value: 0,
      cancelScheduledValues: vi.fn(),
      setValueCurveAtTime: vi.fn(),
      setValueAtTime: vi.fn(),
      setTargetAtTime: vi.fn(),
    },
  };
}

function setup(userAgent = 'Mozilla/5.0 (X11; Linux x86_64)', confirmStart: (el: HTMLMediaElement) => Promise<boolean> = async () => true) {
  const a = new StandInDeck();
  const b = new StandInDeck();
  const gainA = standInGain();
  const gainB = standInGain();
  const ctx = { currentTime: 10, state: 'running' };
  const engine = new AudioEngine(
    a as unknown as HTMLMediaElement,
    b as unknown as HTMLMediaElement,
    ctx as unknown as BaseAudioContext,
    gainA as unknown as GainNode,
    gainB as unknown as GainNode,
    { userAgent, confirmStart },
  );
  return { a, b, gainA, gainB, ctx, engine };
}

/** Deck a playing at `position` of a 100 s file. */
function playingAt(deck: StandInDeck, position: number) {
  deck.src = '/audio/one.mp3';
  deck.duration = 100;
  deck.currentTime = position;
  deck.paused = false;
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe('AudioEngine', () => {
  it('starts at deck a, not playing, with a 3 s crossfade', () => {
    const { engine } = setup();
    expect(engine.getSnapshot()).toMatchObject({ activeIdx: 'a', activeIndex: 0, isPlaying: false, crossfading: false });
    expect(engine.crossfadeDuration).toBe(3);
  });

  it.each([
    ['2 s before the window', 96.8, false],
    ['inside the window', 96.95, true],
    ['at the very end', 100, false],
  ])('asks for the next file only within duration + 0.1 s of the end (%s)', async (_label, position, asks) => {
    const { a, engine } = setup();
    const provider = vi.fn(() => null);
    engine.scheduleCrossfadeToCb(provider);
    playingAt(a, position);
    engine.startScheduler();
    await vi.advanceTimersByTimeAsync(25);
    expect(provider).toHaveBeenCalledTimes(asks ? 1 : 0);
  });

  it('asks nothing while the deck is paused or its length unknown', async () => {
    const { a, engine } = setup();
    const provider = vi.fn(() => '/audio/two.mp3');
    engine.scheduleCrossfadeToCb(provider);
    playingAt(a, 99);
    a.paused = true;
    engine.startScheduler();
    await vi.advanceTimersByTimeAsync(100);
    a.paused = false;
    a.duration = Number.POSITIVE_INFINITY;
    await vi.advanceTimersByTimeAsync(100);
    expect(provider).not.toHaveBeenCalled();
  });

  it('contains a failing provider and keeps polling', async () => {
    const { a, engine } = setup();
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const provider = vi.fn(() => {
      throw new Error('boom');
    });
    engine.scheduleCrossfadeToCb(provider);
    playingAt(a, 98);
    engine.startScheduler();
    await vi.advanceTimersByTimeAsync(75);
    expect(provider).toHaveBeenCalledTimes(3);
    expect(error).toHaveBeenCalledWith('[AudioEngine] next file provider failed:', expect.objectContaining({ message: 'boom' }));
  });

  it('logs a refused start of the incoming deck (but not an abort) and tries again at the next poll', async () => {
    const { a, b, engine } = setup();
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    b.play.mockRejectedValueOnce(new DOMException('aborted', 'AbortError'));
    b.play.mockRejectedValueOnce(new DOMException('no', 'NotAllowedError'));
    engine.scheduleCrossfadeToCb(() => '/audio/two.mp3');
    playingAt(a, 97.5);
    engine.startScheduler();
    await vi.advanceTimersByTimeAsync(25);
    expect(error).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(25);
    expect(error).toHaveBeenCalledWith('[AudioEngine] crossfade play() failed:', 'no');
    expect(engine.getSnapshot()).toMatchObject({ activeIdx: 'a', crossfading: false });
    await vi.advanceTimersByTimeAsync(25);
    expect(engine.getSnapshot()).toMatchObject({ activeIdx: 'b', crossfading: true });
  });

  it('starts no curves over an incoming deck that accepted play() but stays silent, and tries again at the next poll', async () => {
    let heard = false;
    const { a, b, gainB, engine } = setup(undefined, async () => heard);
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    engine.scheduleCrossfadeToCb(() => '/audio/two.mp3');
    playingAt(a, 97.5);
    engine.startScheduler();
    await vi.advanceTimersByTimeAsync(25);
    expect(gainB.gain.setValueCurveAtTime).not.toHaveBeenCalled();
    expect(engine.getSnapshot()).toMatchObject({ activeIdx: 'a', crossfading: false });
    expect(b.paused).toBe(true);
    expect(error).toHaveBeenCalledWith('[AudioEngine] crossfade play() failed:', expect.stringContaining('stayed silent'));
    heard = true;
    await vi.advanceTimersByTimeAsync(25);
    expect(gainB.gain.setValueCurveAtTime).toHaveBeenCalledTimes(1);
    expect(engine.getSnapshot()).toMatchObject({ activeIdx: 'b', crossfading: true });
  });

  it('a skip while the incoming deck is still starting abandons the crossfade: no curves, no completion', async () => {
    let release: (sounding: boolean) => void = () => {};
    const { a, b, gainA, gainB, engine } = setup(undefined, () => new Promise((resolve) => (release = resolve)));
    const completed = vi.fn();
    engine.onCrossfadeComplete(completed);
    engine.scheduleCrossfadeToCb(() => '/audio/two.mp3');
    playingAt(a, 97.5);
    engine.startScheduler();
    await vi.advanceTimersByTimeAsync(25);
    expect(b.play).toHaveBeenCalledTimes(1);
    // The listener presses next before the incoming deck is heard.
    await engine.skipNow('/audio/three.mp3');
    expect(engine.getSnapshot()).toMatchObject({ activeIdx: 'b', crossfading: false, currentTrackUrl: '/audio/three.mp3' });
    release(true);
    await vi.advanceTimersByTimeAsync(4000);
    expect(gainA.gain.setValueCurveAtTime).not.toHaveBeenCalled();
    expect(gainB.gain.setValueCurveAtTime).not.toHaveBeenCalled();
    expect(completed).not.toHaveBeenCalled();
    expect(engine.getSnapshot()).toMatchObject({ activeIdx: 'b', currentTrackUrl: '/audio/three.mp3' });
    expect(b.paused).toBe(false);
  });

  it('without an audio graph the decks switch at once and the change still completes', async () => {
    const a = new StandInDeck();
    const b = new StandInDeck();
    const engine = new AudioEngine(a as unknown as HTMLMediaElement, b as unknown as HTMLMediaElement, null, null, null, { userAgent: '' });
    const completed = vi.fn();
    engine.onCrossfadeComplete(completed);
    engine.scheduleCrossfadeToCb(() => '/audio/two.mp3');
    playingAt(a, 98);
    engine.startScheduler();
    await vi.advanceTimersByTimeAsync(25);
    expect(completed).toHaveBeenCalledTimes(1);
    expect(a.paused).toBe(true);
    expect(b.play).toHaveBeenCalled();
    expect(engine.getSnapshot()).toMatchObject({ activeIdx: 'b', currentTrackUrl: '/audio/two.mp3' });
  });

  it('keeps the file the idle deck already holds (preloaded) instead of loading it again', async () => {
    const { a, b, engine } = setup();
    b.src = 'http://localhost/audio/two.mp3';
    engine.scheduleCrossfadeToCb(() => '/audio/two.mp3');
    playingAt(a, 97.5);
    engine.startScheduler();
    await vi.advanceTimersByTimeAsync(25);
    expect(b.src).toBe('http://localhost/audio/two.mp3');
    expect(b.play).toHaveBeenCalledTimes(1);
  });

  it('completes a crossfade duration × 1000 + 15 ms after its start, then tells the listeners', async () => {
    const { a, b, gainA, engine } = setup();
    const completed = vi.fn();
    engine.onCrossfadeComplete(completed);
    engine.setCrossfadeDuration(2);
    engine.scheduleCrossfadeToCb(() => '/audio/two.mp3');
    playingAt(a, 98);
    engine.startScheduler();
    await vi.advanceTimersByTimeAsync(25);
    expect(engine.getSnapshot()).toMatchObject({ activeIdx: 'b', crossfading: true, currentTrackUrl: '/audio/two.mp3' });
    expect(b.currentTime).toBe(0);
    await vi.advanceTimersByTimeAsync(2014);
    expect(a.pause).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    expect(a.pause).toHaveBeenCalledTimes(1);
    expect(gainA.gain.setValueAtTime).toHaveBeenLastCalledWith(0, 10);
    expect(completed).toHaveBeenCalledTimes(1);
    expect(engine.getSnapshot().crossfading).toBe(false);
  });

  it('a skip during a crossfade abandons it: the old completion neither pauses the new deck nor fires', async () => {
    const { a, b, engine } = setup();
    const completed = vi.fn();
    engine.onCrossfadeComplete(completed);
    engine.scheduleCrossfadeToCb(() => '/audio/two.mp3');
    playingAt(a, 97.5);
    engine.startScheduler();
    await vi.advanceTimersByTimeAsync(25);
    expect(engine.getSnapshot().activeIdx).toBe('b');
    await engine.skipNow('/audio/three.mp3');
    expect(engine.getSnapshot()).toMatchObject({ activeIdx: 'a', crossfading: false, isPlaying: true });
    expect(a.src).toBe('/audio/three.mp3');
    a.pause.mockClear();
    await vi.advanceTimersByTimeAsync(4000);
    expect(a.pause).not.toHaveBeenCalled();
    expect(completed).not.toHaveBeenCalled();
    expect(b.paused).toBe(true);
  });

  it('a skip to nothing changes nothing', async () => {
    const { a, engine } = setup();
    playingAt(a, 10);
    engine.startScheduler();
    await engine.skipNow('');
    expect(engine.getSnapshot()).toMatchObject({ activeIdx: 'a', isPlaying: true });
    expect(a.pause).not.toHaveBeenCalled();
  });

  it('swallows failing subscribers and completion listeners', async () => {
    const { a, engine } = setup('Mozilla/5.0 (iPad; CPU OS 17_0 like Mac OS X)');
    const after = vi.fn();
    engine.subscribe(() => {
      throw new Error('subscriber');
    });
    engine.onCrossfadeComplete(() => {
      throw new Error('listener');
    });
    engine.onCrossfadeComplete(after);
    engine.scheduleCrossfadeToCb(() => '/audio/two.mp3');
    playingAt(a, 98);
    engine.startScheduler();
    await vi.advanceTimersByTimeAsync(25);
    expect(after).toHaveBeenCalledTimes(1);
    expect(engine.getSnapshot().activeIdx).toBe('b');
  });

  it('removing a listener stops its calls; destroy stops everything', async () => {
    const { a, engine } = setup('iPhone');
    const listener = vi.fn();
    const subscriber = vi.fn();
    const remove = engine.onCrossfadeComplete(listener);
    engine.subscribe(subscriber);
    remove();
    engine.scheduleCrossfadeToCb(() => '/audio/two.mp3');
    playingAt(a, 98);
    engine.startScheduler();
    await vi.advanceTimersByTimeAsync(25);
    expect(listener).not.toHaveBeenCalled();
    engine.destroy();
    subscriber.mockClear();
    expect(engine.getSnapshot()).toMatchObject({ activeIdx: 'a', isPlaying: false, currentTrackUrl: '' });
    playingAt(a, 98);
    await vi.advanceTimersByTimeAsync(100);
    expect(subscriber).not.toHaveBeenCalled();
    expect(a.play).not.toHaveBeenCalled();
  });

  it('ends the attempt without effect when a deck is missing', async () => {
    const a = new StandInDeck();
    const engine = new AudioEngine(a as unknown as HTMLMediaElement, null, null, null, null, { userAgent: '' });
    engine.scheduleCrossfadeToCb(() => '/audio/two.mp3');
    playingAt(a, 98);
    engine.startScheduler();
    await vi.advanceTimersByTimeAsync(50);
    await engine.skipNow('/audio/two.mp3');
    expect(engine.getSnapshot()).toMatchObject({ activeIdx: 'a', crossfading: false });
    expect(a.pause).not.toHaveBeenCalled();
  });
});
