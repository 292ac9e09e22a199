// A running audio context renders silence on its audio thread and keeps a stream open on the sound
// server even when no deck plays: a few percent of a core, all night long on a shop's computer. Once
// the player has been idle a while, the context is suspended; the next start wakes it.

/** How long the player stays idle before its audio context is suspended. */
export const IDLE_SUSPEND_MS = 30_000;

type SuspendableContext = Pick<AudioContext, 'state' | 'suspend' | 'resume'>;

export class IdleContextSuspender {
  private timer: ReturnType<typeof setTimeout> | null = null;
  /** A suspension under way: a start that comes meanwhile must resume the context once it has settled. */
  private suspending: Promise<void> | null = null;
  private busy = false;
  private disposed = false;

  /** `quiet` answers whether the context may be suspended now (e.g. no fade still sounding). */
  constructor(
    private readonly ctx: SuspendableContext,
    private readonly delayMs = IDLE_SUSPEND_MS,
    private readonly quiet: () => boolean = () => true,
  ) {}

  /** Nothing plays from now: the context is suspended after the delay unless a start comes first. */
  markIdle(): void {
    this.busy = false;
    if (this.timer !== null || this.disposed) return;
    this.timer = setTimeout(() => {
      this.timer = null;
      this.suspendNow();
    }, this.delayMs);
  }

  /**
   * A deck starts: the context runs again. Called in the same task as the deck's play(), so the sound
   * is held up only by the resume itself (tens of milliseconds), never lost.
   */
  markBusy(): void {
    this.busy = true;
    this.cancelTimer();
    // During a suspension the context still says "running": its settling resumes it (see suspendNow).
    if (this.suspending) return;
    this.resume();
  }

  dispose(): void {
    this.disposed = true;
    this.cancelTimer();
  }

  private suspendNow(): void {
    if (this.busy || this.disposed || this.ctx.state !== 'running') return;
    if (!this.quiet()) {
      this.markIdle(); // asked again after another delay
      return;
    }
    this.suspending = this.ctx
      .suspend()
      .catch((error: unknown) => console.warn('[AudioEngine] could not suspend the idle audio context:', error))
      .finally(() => {
        this.suspending = null;
        if (this.busy && !this.disposed) this.resume();
      });
  }

  private resume(): void {
    if (this.ctx.state !== 'suspended') return;
    this.ctx.resume().catch((error: unknown) => console.warn('[AudioEngine] could not resume the audio context:', error));
  }

  private cancelTimer(): void {
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = null;
  }
}
