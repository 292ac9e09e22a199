/**
 * Test doubles for the controller: decks that behave like media elements without decoding anything, and
 * an engine that switches them the way the real one does (crossfade, skip) when a test says so.
 */
import { setDeckSource } from '../../audio/deckSource';
import type { PlayerEngine } from '../PlayerController';

export class FakeDeck extends EventTarget {
  currentTime = 0;
  duration = Number.NaN;
  paused = true;
  volume = 1;
  playbackRate = 1;
  currentSrc = '';
  playCalls = 0;
  /** When set, the next start fails with this error. */
  failNextPlay: Error | null = null;
  /** This many next starts fail with `failNextPlay`'s error or a refusal. */
  failingPlays = 0;
  loadCalls = 0;
  readonly dataset: Record<string, string> = {};
  private attributes = new Map<string, string>();

  constructor(readonly name: string) {
    super();
  }

  get src(): string {
    return this.attributes.get('src') ?? '';
  }
  set src(value: string) {
    this.attributes.set('src', value);
    this.currentSrc = value;
    this.currentTime = 0;
    this.duration = Number.NaN;
  }
  getAttribute(name: string): string | null {
    return this.attributes.get(name) ?? null;
  }
  removeAttribute(name: string): void {
    this.attributes.delete(name);
  }
  play(): Promise<void> {
    this.playCalls++;
    if (this.failingPlays > 0) {
      this.failingPlays--;
      return Promise.reject(Object.assign(new Error('refusé'), { name: 'NotAllowedError' }));
    }
    const failure = this.failNextPlay;
    this.failNextPlay = null;
    if (failure) return Promise.reject(failure);
    this.paused = false;
    return Promise.resolve();
  }
  pause(): void {
    this.paused = true;
  }
  load(): void {
    this.loadCalls++;
    this.paused = true;
    this.currentTime = 0;
    // Loaded again, a file it knew tells its length again a moment later.
    const known = this.duration;
    this.duration = Number.NaN;
    if (Number.isFinite(known)) queueMicrotask(() => this.loadMetadata(known));
  }
  /** HAVE_METADATA once the metadata is in, HAVE_NOTHING after each load. */
  get readyState(): number {
    return Number.isFinite(this.duration) ? 1 : 0;
  }
  /** The media's metadata arrives. */
  loadMetadata(duration: number): void {
    this.duration = duration;
    this.dispatchEvent(new Event('loadedmetadata'));
  }
  /** Playback reached `seconds`. */
  timeUpdate(seconds: number): void {
    this.currentTime = seconds;
    this.dispatchEvent(new Event('timeupdate'));
  }
  end(): void {
    this.currentTime = this.duration;
    this.paused = true;
    this.dispatchEvent(new Event('ended'));
  }
  asElement(): HTMLMediaElement {
    return this as unknown as HTMLMediaElement;
  }
}

export class FakeEngine implements PlayerEngine {
  readonly decks = { a: new FakeDeck('a'), b: new FakeDeck('b') };
  active: 'a' | 'b' = 'a';
  crossfading = false;
  schedulerRunning = false;
  crossfadeDuration: unknown = 3;
  skips: string[] = [];
  private provider: (() => string | null | undefined) | null = null;
  private listeners = new Set<() => void>();
  private completion = new Set<() => void>();

  get activeDeck(): FakeDeck {
    return this.decks[this.active];
  }
  get idleDeck(): FakeDeck {
    return this.decks[this.active === 'a' ? 'b' : 'a'];
  }
  get activeElement(): HTMLMediaElement {
    return this.activeDeck.asElement();
  }
  get idleElement(): HTMLMediaElement {
    return this.idleDeck.asElement();
  }
  getSnapshot() {
    return { crossfading: this.crossfading };
  }
  subscribe(listener: () => void): () => void {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }
  setCrossfadeDuration(seconds: unknown): void {
    this.crossfadeDuration = seconds;
  }
  scheduleCrossfadeToCb(provider: (() => string | null | undefined) | null): void {
    this.provider = provider;
  }
  onCrossfadeComplete(listener: () => void): () => void {
    this.completion.add(listener);
    return () => this.completion.delete(listener);
  }
  startScheduler(): void {
    this.schedulerRunning = true;
  }
  stopScheduler(): void {
    this.schedulerRunning = false;
  }
  /** What the polling would ask for now. */
  askNext(): string | null {
    return this.provider?.() ?? null;
  }
  async skipNow(file: string): Promise<void> {
    this.skips.push(file);
    const target = this.idleDeck;
    this.activeDeck.pause();
    void setDeckSource(target.asElement(), file);
    this.active = this.active === 'a' ? 'b' : 'a';
    await target.play();
    this.notify();
  }
  /**
   * Runs one whole crossfade as the polling would: asks for the next file, starts it on the idle deck,
   * switches the active deck, then completes. Returns the file, or null when none was offered.
   */
  async crossfade(): Promise<string | null> {
    const file = this.askNext();
    if (!file) return null;
    this.crossfading = true;
    const source = this.activeDeck;
    const target = this.idleDeck;
    await setDeckSource(target.asElement(), file);
    target.currentTime = 0;
    await target.play();
    this.active = this.active === 'a' ? 'b' : 'a';
    this.notify();
    source.pause();
    this.crossfading = false;
    this.notify();
    for (const listener of [...this.completion]) listener();
    return file;
  }
  private notify(): void {
    for (const listener of [...this.listeners]) listener();
  }
}

/** Lets pending promise callbacks run. */
export async function settle(): Promise<void> {
  for (let i = 0; i < 5; i++) await Promise.resolve();
}
