import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { watchSoundOutput } from './soundOutputWatch';

class Context {
  currentTime = 0;
  state: AudioContextState = 'running';
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

/** Runs `seconds` of one-second checks, moving the clock by `step` before each. */
async function run(ctx: Context, seconds: number, step: number) {
  for (let i = 0; i < seconds; i++) {
    ctx.currentTime += step;
    await vi.advanceTimersByTimeAsync(1000);
  }
}

describe('watchSoundOutput', () => {
  it('reports a running context whose clock has stood still for five seconds of playback, once', async () => {
    const ctx = new Context();
    const lost = vi.fn();
    watchSoundOutput(ctx, () => true, lost, { now: () => Date.now() });
    await run(ctx, 10, 1);
    await run(ctx, 4, 0);
    expect(lost).not.toHaveBeenCalled();
    await run(ctx, 2, 0);
    expect(lost).toHaveBeenCalledTimes(1);
    await run(ctx, 30, 0);
    expect(lost).toHaveBeenCalledTimes(1);
  });

  it.each([
    ['the clock never ran', { ranFirst: false, state: 'running', playing: true }],
    ['the context is suspended', { ranFirst: true, state: 'suspended', playing: true }],
    ['the context is closed', { ranFirst: true, state: 'closed', playing: true }],
    ['nothing plays', { ranFirst: true, state: 'running', playing: false }],
  ] as const)('stays quiet when %s', async (_, { ranFirst, state, playing }) => {
    const ctx = new Context();
    const lost = vi.fn();
    watchSoundOutput(ctx, () => playing, lost, { now: () => Date.now() });
    if (ranFirst) await run(ctx, 5, 1);
    ctx.state = state;
    await run(ctx, 60, 0);
    expect(lost).not.toHaveBeenCalled();
  });

  it('counts the stillness from when playback resumes, not from when the clock stopped', async () => {
    const ctx = new Context();
    let playing = true;
    const lost = vi.fn();
    watchSoundOutput(ctx, () => playing, lost, { now: () => Date.now() });
    await run(ctx, 3, 1);
    playing = false;
    await run(ctx, 20, 0);
    playing = true;
    await run(ctx, 4, 0);
    expect(lost).not.toHaveBeenCalled();
    await run(ctx, 1, 0);
    expect(lost).toHaveBeenCalledTimes(1);
  });

  it('stops looking once stopped', async () => {
    const ctx = new Context();
    const lost = vi.fn();
    const stop = watchSoundOutput(ctx, () => true, lost, { now: () => Date.now() });
    await run(ctx, 3, 1);
    stop();
    await run(ctx, 30, 0);
    expect(lost).not.toHaveBeenCalled();
  });
});
