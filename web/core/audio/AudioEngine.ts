// Two decks, one of them audible: near the end of every track the engine starts the next file on the
// idle deck and crosses the two gains on the audio thread. What plays next is the controller's call;
// the engine only asks for the next file and says when a crossfade has finished.

import {
  SCHEDULER_PERIOD_MS,
  SKIP_RAMP_TARGET,
  SKIP_RAMP_TIME_CONSTANT_S,
  DEFAULT_CROSSFADE_S,
  clampCrossfadeDuration,
  crossfadeCompletionDelayMs,
  equalPowerCurves,
  isWithinCrossfadeWindow,
} from './crossfadeTiming';
import { deckHoldsFile, deckLogicalSource, playDeck, reloadDeckSource, setDeckSource } from './deckSource';
import { confirmDeckSounds, describeDeck } from './deckStartCheck';

export type DeckId = 'a' | 'b';

export interface EngineSnapshot {
  readonly activeIdx: DeckId;
  readonly activeIndex: 0 | 1;
  readonly isPlaying: boolean;
  readonly crossfading: boolean;
  readonly currentTime: number;
  readonly duration: number;
  /** Logical path of the active deck's file, or empty. */
  readonly currentTrackUrl: string;
}

/** Returns the next file to crossfade into, or nothing when no track should follow. */
export type NextFileProvider = () => string | null | undefined;

interface Deck {
  el: HTMLMediaElement | null;
  gain: GainNode | null;
}

export interface AudioEngineOptions {
  /** Defaults to the web view's own user agent. */
  userAgent?: string;
  /** Resolves whether a started deck really plays (its position moves); defaults to watching the element. */
  confirmStart?: (el: HTMLMediaElement) => Promise<boolean>;
}

const LOG = '[AudioEngine]';

export const INITIAL_SNAPSHOT: EngineSnapshot = Object.freeze({
  activeIdx: 'a',
  activeIndex: 0,
  isPlaying: false,
  crossfading: false,
  currentTime: 0,
  duration: 0,
  currentTrackUrl: '',
});

export function isAppleHandheld(userAgent: string): boolean {
  return /iPad|iPhone|iPod/.test(userAgent);
}

function otherDeck(id: DeckId): DeckId {
  return id === 'a' ? 'b' : 'a';
}

function isAbort(error: unknown): boolean {
  return (error as { name?: unknown } | null)?.name === 'AbortError';
}

function messageOf(error: unknown): string {
  const message = (error as { message?: unknown } | null)?.message;
  return typeof message === 'string' ? message : String(error);
}

function resumeIfSuspended(ctx: BaseAudioContext): void {
  const live = ctx as Partial<AudioContext> & BaseAudioContext;
  if (live.state === 'suspended' && typeof live.resume === 'function') live.resume().catch(() => {});
}

/** Ends every scheduled change of `param` at `time`, keeping the value it has then. */
function holdGain(param: AudioParam, time: number): void {
  if (typeof param.cancelAndHoldAtTime === 'function') {
    param.cancelAndHoldAtTime(time);
    return;
  }
  const value = param.value;
  param.cancelScheduledValues(time);
  param.setValueAtTime(value, time);
}

/**
 * Puts `file` on a deck, ready to start from its beginning. A deck that holds the file but has played
 * some of it is loaded afresh rather than rewound: WebKitGTK's media backend may leave a rewound element
 * reporting "playing" while its position never moves.
 */
function loadFromStart(el: HTMLMediaElement, file: string): Promise<void> {
  if (!deckHoldsFile(el, file)) return setDeckSource(el, file);
  if (el.currentTime > 0) return reloadDeckSource(el);
  return Promise.resolve();
}

function finiteOrZero(value: number): number {
  return Number.isFinite(value) ? value : 0;
}

export class AudioEngine {
  _ctx: BaseAudioContext | null;
  _decks: Record<DeckId, Deck>;
  _activeIdx: DeckId = 'a';
  _crossfadeDuration = DEFAULT_CROSSFADE_S;
  _scheduler: ReturnType<typeof setInterval> | null = null;
  _crossfading = false;
  _getNextUrl: NextFileProvider | null = null;
  _isPlaying = false;
  _isIOS: boolean;
  _listeners = new Set<() => void>();
  _snapshot: EngineSnapshot = INITIAL_SNAPSHOT;

  private completionListeners = new Set<() => void>();
  private completionTimer: ReturnType<typeof setTimeout> | null = null;
  private destroyed = false;
  /** Counts deck starts; a start that finds the count moved on was overtaken (by a skip) and gives up. */
  private startGeneration = 0;
  private readonly confirmStart: (el: HTMLMediaElement) => Promise<boolean>;

  constructor(
    elementA: HTMLMediaElement | null,
    elementB: HTMLMediaElement | null,
    ctx: BaseAudioContext | null,
    gainA: GainNode | null,
    gainB: GainNode | null,
    options: AudioEngineOptions = {},
  ) {
    this._ctx = ctx;
    this._decks = { a: { el: elementA, gain: gainA }, b: { el: elementB, gain: gainB } };
    const userAgent = options.userAgent ?? (typeof navigator === 'undefined' ? '' : navigator.userAgent);
    this._isIOS = isAppleHandheld(userAgent);
    this.confirmStart = options.confirmStart ?? ((el) => confirmDeckSounds(el));
    this._snapshot = this.buildSnapshot();
  }

  setCrossfadeDuration(seconds: unknown): void {
    this._crossfadeDuration = clampCrossfadeDuration(seconds);
  }

  get crossfadeDuration(): number {
    return this._crossfadeDuration;
  }

  scheduleCrossfadeToCb(provider: NextFileProvider | null | undefined): void {
    this._getNextUrl = provider ?? null;
  }

  startScheduler(): void {
    if (this._scheduler !== null || this.destroyed) return;
    this._scheduler = setInterval(() => this.poll(), SCHEDULER_PERIOD_MS);
    this.setPlaying(true);
  }

  stopScheduler(): void {
    if (this._scheduler !== null) {
      clearInterval(this._scheduler);
      this._scheduler = null;
    }
    this.setPlaying(false);
  }

  onCrossfadeComplete(listener: () => void): () => void {
    this.completionListeners.add(listener);
    return () => {
      this.completionListeners.delete(listener);
    };
  }

  subscribe = (listener: () => void): (() => void) => {
    this._listeners.add(listener);
    return () => {
      this._listeners.delete(listener);
    };
  };

  getSnapshot = (): EngineSnapshot => this._snapshot;

  /** The graph's clock, which runs only while the sound does; the page's clock without a graph. */
  audioClockMs(): number {
    return this._ctx ? this._ctx.currentTime * 1000 : Date.now();
  }

  /** The audio graph waits for the page's first user gesture: decks routed through it are not heard yet. */
  get audioSuspended(): boolean {
    return (this._ctx as { state?: string } | null)?.state === 'suspended';
  }

  get activeElement(): HTMLMediaElement | null {
    return this._decks[this._activeIdx].el;
  }

  get idleElement(): HTMLMediaElement | null {
    return this._decks[otherDeck(this._activeIdx)].el;
  }

  /** One tick of the polling: starts a crossfade when the active deck nears its end. */
  poll(): void {
    if (this._crossfading || this.destroyed) return;
    const active = this._decks[this._activeIdx].el;
    if (!active || active.paused) return;
    if (!isWithinCrossfadeWindow(active.currentTime, active.duration, this._crossfadeDuration)) return;
    let next: string | null | undefined;
    try {
      next = this._getNextUrl?.();
    } catch (error) {
      console.error(`${LOG} next file provider failed:`, error);
      return;
    }
    // Nothing to follow: ask again at the next tick, until the track plays out.
    if (!next) return;
    this._crossfading = true;
    void this.crossfadeTo(next);
  }

  /**
   * Crossfades from the active deck into `file` on the idle deck. The curves start only once the
   * incoming deck is heard to play (its position moves): play() resolving is not proof of sound in
   * every web view, and curves over a silent deck would fade the music out into nothing.
   */
  async crossfadeTo(file: string): Promise<void> {
    this._crossfading = true;
    const generation = ++this.startGeneration;
    const overtaken = () => this.destroyed || generation !== this.startGeneration;
    const sourceId = this._activeIdx;
    const targetId = otherDeck(sourceId);
    const source = this._decks[sourceId];
    const target = this._decks[targetId];
    const sourceEl = source.el;
    const targetEl = target.el;
    if (!sourceEl || !targetEl) {
      this._crossfading = false;
      return;
    }

    const ctx = this._ctx;
    if (this._isIOS || !ctx || !source.gain || !target.gain) {
      await this.switchImmediately(sourceEl, targetEl, targetId, file);
      return;
    }

    resumeIfSuspended(ctx);
    const failed = (reason: string) => {
      console.error(`${LOG} crossfade play() failed:`, reason);
      this._crossfading = false;
      this.notify();
    };
    try {
      // A failed fetch surfaces through playDeck, which waits for the pending source.
      loadFromStart(targetEl, file).catch(() => {});
      await playDeck(targetEl);
    } catch (error) {
      if (overtaken()) return;
      if (isAbort(error)) {
        this._crossfading = false;
        this.notify();
      } else failed(messageOf(error));
      return;
    }
    if (overtaken()) return;
    const sounding = await this.confirmStart(targetEl);
    if (overtaken()) return;
    if (!sounding || sourceEl.ended) {
      targetEl.pause();
      // A source that ended meanwhile has already been handed to the controller's end of track.
      if (sourceEl.ended) {
        this._crossfading = false;
        this.notify();
      } else failed(`the incoming deck stayed silent (${describeDeck(targetEl)})`);
      return;
    }

    const duration = this._crossfadeDuration;
    const { fadeOut, fadeIn } = equalPowerCurves();
    const t0 = ctx.currentTime;
    source.gain.gain.cancelScheduledValues(t0);
    target.gain.gain.cancelScheduledValues(t0);
    source.gain.gain.setValueCurveAtTime(fadeOut, t0, duration);
    target.gain.gain.setValueCurveAtTime(fadeIn, t0, duration);
    this._activeIdx = targetId;
    this.notify();

    this.completionTimer = setTimeout(() => {
      this.completionTimer = null;
      sourceEl.pause();
      const gain = source.gain!.gain;
      gain.cancelScheduledValues(ctx.currentTime);
      gain.setValueAtTime(0, ctx.currentTime);
      this._crossfading = false;
      this.notify();
      this.emitCrossfadeComplete();
    }, crossfadeCompletionDelayMs(duration));
  }

  /** Handhelds (and a graph without gains) switch decks without curves. */
  private async switchImmediately(sourceEl: HTMLMediaElement, targetEl: HTMLMediaElement, targetId: DeckId, file: string): Promise<void> {
    sourceEl.pause();
    loadFromStart(targetEl, file).catch(() => {});
    // The controller's own start of the new active deck reports a failure.
    playDeck(targetEl).catch(() => {});
    this._activeIdx = targetId;
    this._crossfading = false;
    this.notify();
    this.emitCrossfadeComplete();
  }

  /**
   * Switches at once to `file` on the idle deck (a manual skip). A crossfade in progress is
   * abandoned, so its completion neither pauses the deck now playing nor advances the controller.
   */
  async skipNow(file: string): Promise<void> {
    if (!file) return;
    const generation = ++this.startGeneration;
    this.stopScheduler();
    this._crossfading = false;
    if (this.completionTimer !== null) {
      clearTimeout(this.completionTimer);
      this.completionTimer = null;
    }
    const sourceId = this._activeIdx;
    const targetId = otherDeck(sourceId);
    const source = this._decks[sourceId];
    const target = this._decks[targetId];
    const sourceEl = source.el;
    const targetEl = target.el;
    if (!sourceEl || !targetEl) return;

    const ctx = this._ctx;
    if (ctx && source.gain) {
      // A crossfade curve still running on this gain must end first: a ramp may not overlap it.
      holdGain(source.gain.gain, ctx.currentTime);
      source.gain.gain.setTargetAtTime(SKIP_RAMP_TARGET, ctx.currentTime, SKIP_RAMP_TIME_CONSTANT_S);
    }
    sourceEl.pause();
    // The deck switch is visible at once: the controller sees the new file on the active deck.
    const loaded = loadFromStart(targetEl, file);
    this._activeIdx = targetId;
    this._isPlaying = true;
    try {
      await loaded;
    } catch (error) {
      console.error(`${LOG} skip load failed:`, messageOf(error));
    }
    // Destroyed, or another skip came first: that one owns the decks now.
    if (this.destroyed || generation !== this.startGeneration) return;
    if (ctx && source.gain && target.gain) {
      const now = ctx.currentTime;
      source.gain.gain.cancelScheduledValues(now);
      target.gain.gain.cancelScheduledValues(now);
      source.gain.gain.setValueAtTime(0, now);
      target.gain.gain.setValueAtTime(1, now);
    }
    // A failure here is the controller's to report, through its own start of the deck.
    playDeck(targetEl).catch(() => {});
    this.startScheduler();
    this.notify();
  }

  destroy(): void {
    this.destroyed = true;
    if (this._scheduler !== null) clearInterval(this._scheduler);
    this._scheduler = null;
    if (this.completionTimer !== null) clearTimeout(this.completionTimer);
    this.completionTimer = null;
    this._crossfading = false;
    this._listeners.clear();
    this.completionListeners.clear();
    this._getNextUrl = null;
    this._snapshot = INITIAL_SNAPSHOT;
  }

  private setPlaying(playing: boolean): void {
    if (this._isPlaying === playing) return;
    this._isPlaying = playing;
    this.notify();
  }

  private buildSnapshot(): EngineSnapshot {
    const el = this._decks[this._activeIdx].el;
    return Object.freeze({
      activeIdx: this._activeIdx,
      activeIndex: this._activeIdx === 'a' ? 0 : 1,
      isPlaying: this._isPlaying,
      crossfading: this._crossfading,
      currentTime: el ? finiteOrZero(el.currentTime) : 0,
      duration: el ? finiteOrZero(el.duration) : 0,
      currentTrackUrl: el ? deckLogicalSource(el) : '',
    });
  }

  private notify(): void {
    if (this.destroyed) return;
    this._snapshot = this.buildSnapshot();
    for (const listener of [...this._listeners]) {
      try {
        listener();
      } catch {
        // A subscriber's failure must not stop the music.
      }
    }
  }

  private emitCrossfadeComplete(): void {
    if (this.destroyed) return;
    for (const listener of [...this.completionListeners]) {
      try {
        listener();
      } catch {
        // Same: the next crossfade must still happen.
      }
    }
  }
}
