// When the idle player's audio context is suspended and woken, on a fake clock with a context whose
// suspend and resume settle later, as a real one's do.
import { IdleContextSuspender } from './idleSuspend';

const DELAY = 30_000;

class SlowContext {
  state: AudioContextState = 'running';
  private pending: (() => void)[] = [];
  suspend = vi.fn(() => this.settleLater('suspended'));
  resume = vi.fn(() => this.settleLater('running'));

  /** Lets every pending suspend or resume settle. */
  async settle() {
    for (const finish of this.pending.splice(0)) finish();
    await vi.advanceTimersByTimeAsync(0);
  }

  private settleLater(next: AudioContextState): Promise<void> {
    return new Promise((resolve) =>
      this.pending.push(() => {
        this.state = next;
        resolve();
      }),
    );
  }
}

function setup() {
  const ctx = new SlowContext();
  const suspender = new IdleContextSuspender(ctx as unknown as AudioContext, DELAY);
  return { ctx, suspender };
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe('IdleContextSuspender', () => {
  it('suspends the context once the player has been idle for the whole delay, and only then', async () => {
    const { ctx, suspender } = setup();
    suspender.markIdle();
    await vi.advanceTimersByTimeAsync(DELAY - 1);
    expect(ctx.suspend).not.toHaveBeenCalled();
    // Further idle reports (every pause, every store change) do not push the suspension back.
    suspender.markIdle();
    await vi.advanceTimersByTimeAsync(1);
    expect(ctx.suspend).toHaveBeenCalledTimes(1);
    await ctx.settle();
    expect(ctx.state).toBe('suspended');
  });

  it('a start within the delay keeps the context running', async () => {
    const { ctx, suspender } = setup();
    suspender.markIdle();
    await vi.advanceTimersByTimeAsync(DELAY / 2);
    suspender.markBusy();
    await vi.advanceTimersByTimeAsync(DELAY * 2);
    expect(ctx.suspend).not.toHaveBeenCalled();
    expect(ctx.resume).not.toHaveBeenCalled();
  });

  it('a start after the suspension resumes the context at once', async () => {
    const { ctx, suspender } = setup();
    suspender.markIdle();
    await vi.advanceTimersByTimeAsync(DELAY);
    await ctx.settle();
    suspender.markBusy();
    expect(ctx.resume).toHaveBeenCalledTimes(1);
    await ctx.settle();
    expect(ctx.state).toBe('running');
  });

  it('a start while the suspension is still settling resumes the context once it has settled', async () => {
    const { ctx, suspender } = setup();
    suspender.markIdle();
    await vi.advanceTimersByTimeAsync(DELAY);
    expect(ctx.suspend).toHaveBeenCalledTimes(1);
    // The context still reads "running" here: a resume now would be skipped and the music stay silent.
    suspender.markBusy();
    await ctx.settle(); // the suspension lands...
    expect(ctx.resume).toHaveBeenCalledTimes(1); // ...and is undone at once
    await ctx.settle();
    expect(ctx.state).toBe('running');
  });

  it('a start and a stop while the suspension settles leave the context suspended', async () => {
    const { ctx, suspender } = setup();
    suspender.markIdle();
    await vi.advanceTimersByTimeAsync(DELAY);
    suspender.markBusy();
    suspender.markIdle();
    await ctx.settle();
    expect(ctx.resume).not.toHaveBeenCalled();
    expect(ctx.state).toBe('suspended');
  });

  it('waits while the context is not quiet yet (a fade still sounding), then suspends it', async () => {
    const ctx = new SlowContext();
    let quiet = false;
    const suspender = new IdleContextSuspender(ctx as unknown as AudioContext, DELAY, () => quiet);
    suspender.markIdle();
    await vi.advanceTimersByTimeAsync(DELAY * 3);
    expect(ctx.suspend).not.toHaveBeenCalled();
    quiet = true;
    await vi.advanceTimersByTimeAsync(DELAY);
    expect(ctx.suspend).toHaveBeenCalledTimes(1);
  });

  it('does nothing once disposed', async () => {
    const { ctx, suspender } = setup();
    suspender.markIdle();
    suspender.dispose();
    suspender.markIdle();
    await vi.advanceTimersByTimeAsync(DELAY * 2);
    expect(ctx.suspend).not.toHaveBeenCalled();
  });
});
