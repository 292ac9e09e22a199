/**
 * The schedule runner: while the schedule is armed, it applies `applyScheduleNow` at once, then again at
 * each full hour and whenever the page becomes visible again. Every wait is computed afresh from the wall
 * clock, and a wait never exceeds a minute, so that a clock set forward or back, daylight saving or a
 * machine waking from sleep neither skips an hour nor applies one twice: the runner applies when the
 * local hour it finds differs from the one it last applied.
 *
 * The playlist it starts is played unattended: it starts over instead of stopping after its last track,
 * until the run of consecutive slots that hold it ends.
 */
import { endOfPlaylistRun, type ScheduleApplication } from './applyScheduleNow';
import { dayIndexOf, msUntilNextHour, type ScheduleSet } from './scheduleRecord';

/** The longest single wait: the wall clock is looked at again at least this often. */
export const MAX_WAIT_MS = 60_000;

type TimerHandle = ReturnType<typeof setTimeout>;

/** How the runner asks the player to keep a scheduled playlist going. */
export interface UnattendedLoopPort {
  startUnattendedLoop(until: number): void;
  setUnattendedLoopEnd(until: number | null): void;
}

export interface ScheduleRunnerDeps {
  /** `applyScheduleNow` bound to the record and the player. */
  apply(now: Date, lastStartedId: string | null): ScheduleApplication;
  getSetForDay(day: number): ScheduleSet | null;
  loop: UnattendedLoopPort;
  now?: () => Date;
  setTimer?: (run: () => void, ms: number) => TimerHandle;
  clearTimer?: (handle: TimerHandle) => void;
  /** Where `visibilitychange` is heard and `visibilityState` read; none outside a page. */
  page?: (EventTarget & { readonly visibilityState?: DocumentVisibilityState }) | null;
}

/** The local date and hour, as a stamp that changes exactly when the hour does. */
function hourStamp(date: Date): string {
  return `${date.getFullYear()}-${date.getMonth()}-${date.getDate()}T${date.getHours()}`;
}

export class ScheduleRunner {
  private lastStartedId: string | null = null;
  private appliedHour: string | null = null;
  private timer: TimerHandle | null = null;
  private active = false;
  private readonly now: () => Date;
  private readonly setTimer: (run: () => void, ms: number) => TimerHandle;
  private readonly clearTimer: (handle: TimerHandle) => void;

  constructor(private readonly deps: ScheduleRunnerDeps) {
    this.now = deps.now ?? (() => new Date());
    this.setTimer = deps.setTimer ?? ((run, ms) => setTimeout(run, ms));
    this.clearTimer = deps.clearTimer ?? ((handle) => clearTimeout(handle));
  }

  get isActive(): boolean {
    return this.active;
  }

  /** Becomes active: applies now and waits for the next full hour. A fresh start has no last playlist. */
  start(): void {
    if (this.active) return;
    this.active = true;
    this.lastStartedId = null;
    this.deps.page?.addEventListener('visibilitychange', this.onVisibilityChange);
    this.applyNow();
    this.arm();
  }

  /** Stops waiting and listening; the scheduled playlist plays on but no longer starts over. */
  stop(): void {
    if (!this.active) return;
    this.active = false;
    this.cancel();
    this.deps.page?.removeEventListener('visibilitychange', this.onVisibilityChange);
    this.lastStartedId = null;
    this.appliedHour = null;
    this.deps.loop.setUnattendedLoopEnd(null);
  }

  private cancel(): void {
    if (this.timer !== null) this.clearTimer(this.timer);
    this.timer = null;
  }

  private arm(): void {
    this.cancel();
    if (!this.active) return;
    const wait = Math.min(msUntilNextHour(this.now()), MAX_WAIT_MS);
    this.timer = this.setTimer(this.onWake, wait);
  }

  private readonly onWake = (): void => {
    this.timer = null;
    if (!this.active) return;
    if (hourStamp(this.now()) !== this.appliedHour) this.applyNow();
    this.arm();
  };

  private readonly onVisibilityChange = (): void => {
    if (!this.active || this.deps.page?.visibilityState !== 'visible') return;
    this.cancel();
    this.applyNow();
    this.arm();
  };

  private applyNow(): void {
    const now = this.now();
    this.appliedHour = hourStamp(now);
    let result: ScheduleApplication;
    try {
      result = this.deps.apply(now, this.lastStartedId);
    } catch (error) {
      console.error('[useSchedule] applying the schedule failed:', error);
      return;
    }
    this.lastStartedId = result.lastStartedId;
    const { outcome } = result;
    if (outcome.kind === 'day-ended') {
      // The last slot's playlist plays out instead of starting over all night.
      this.deps.loop.setUnattendedLoopEnd(null);
    } else if (outcome.kind === 'started') {
      const end = endOfPlaylistRun(this.deps.getSetForDay(dayIndexOf(now)), now, outcome.playlistId);
      if (end) this.deps.loop.startUnattendedLoop(end.getTime());
    } else if (outcome.kind === 'unchanged' && outcome.slotPlaylistId !== null && outcome.slotPlaylistId === this.lastStartedId) {
      const end = endOfPlaylistRun(this.deps.getSetForDay(dayIndexOf(now)), now, outcome.slotPlaylistId);
      if (end) this.deps.loop.setUnattendedLoopEnd(end.getTime());
    }
  }
}
