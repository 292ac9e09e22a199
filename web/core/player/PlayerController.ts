/**
 * The player's decisions: what plays next and previous, what happens at the end of a track and after a
 * crossfade, what the active deck does when the current track or play state changes, and what gets
 * recorded on the way. It works over the player store, an audio engine and a handful of injected ports
 * (service, usage, notices, media controls, clock, randomness), so that tests drive it with fakes and
 * `PlayerProvider` stays a thin React shell around it.
 */
import { currentDaypart, type Daypart } from '../smartPlay';
import { deckHoldsFile, deckLogicalSource, fetchAhead, playDeck, setDeckSource } from '../audio/deckSource';
import { recoverRunawayEnd, seekDeck } from '../audio/deckSeek';
import { movesNeedFreshLoad, reloadDeckAt } from '../audio/deckMove';
import { confirmDeckKeepsPlaying, describeDeck } from '../audio/deckStartCheck';
import { watchForStalls } from '../audio/deckStallWatch';
import type { HistoryEntry } from '../storage/keys';
import type { Track } from '../tracks';
import { coverArtwork } from '../catalogueCovers';
import { nextPlayMode, nextRepeatMode, type PlayMode, type RepeatMode } from './modes';
import { chooseNext, previewNext, type NextChoice, type NextTrackContext } from './nextTrack';
import type { StoreApi } from 'zustand/vanilla';
import type { PlayerState as PlayerStoreState } from '../stores/playerStore';
import { localSmartPick } from './smartPick';
import { continueList } from './listContinuation';
import { playingSession, type PlayingSession } from './playingSession';
import { isInsideDesktopHost } from '../../bridge/detect';

export const TRAY_TOGGLE_EVENT = 'calmeria:tray-toggle-playback';
export const AUDIO_ERROR_NOTICE = 'Erreur audio';
const LOG = '[Player]';

/** A manual next before this share of the track counts as a skip. */
const SKIP_SHARE = 0.8;
/** Previous rewinds instead of going back once the track is further in than this. */
const REWIND_AFTER_S = 3;
const SMART_HISTORY_SIZE = 20;
/** A deck that stays silent is started this many times (the later ones from a fresh load) before its track is given up. */
const START_TRIES = 3;
/** After this many tracks in a row that would not play, the player stops instead of skipping on. */
const MAX_FAILED_TRACKS_IN_A_ROW = 3;
/** How long the sound's clock must stand still after a failed start to blame the output, not the track. */
const OUTPUT_CHECK_MS = 1000;

export type NextReason = 'manual' | 'end' | (string & {}) | { action?: string } | undefined;

/** The part of the audio engine the controller drives. */
export interface PlayerEngine {
  readonly activeElement: HTMLMediaElement | null;
  readonly idleElement: HTMLMediaElement | null;
  /** True while the audio graph waits for a user gesture (a browser's rule; the desktop host allows sound). */
  readonly audioSuspended?: boolean;
  /**
   * The audio graph's own clock in milliseconds, when there is a graph: it runs with the sound (it stands
   * still while the graph is suspended), unlike the page's clocks.
   */
  audioClockMs?(): number;
  getSnapshot(): { readonly crossfading: boolean };
  subscribe(listener: () => void): () => void;
  skipNow(file: string): Promise<void>;
  setCrossfadeDuration(seconds: unknown): void;
  scheduleCrossfadeToCb(provider: (() => string | null | undefined) | null): void;
  onCrossfadeComplete(listener: () => void): () => void;
  startScheduler(): void;
  stopScheduler(): void;
}

export interface PlaybackEventInput {
  trackId: number;
  playedMs: number;
  completed: boolean;
  skipped: boolean;
  skipReason: 'manual_next' | 'manual_prev' | 'natural_end' | null;
  action: 'skip' | 'complete';
  wasOwnerAction: boolean;
  sessionId: string;
  businessType: string | null;
}

/** The hosted service's two player procedures; both are best effort. */
export interface PlayerService {
  recordEvent(input: PlaybackEventInput): Promise<unknown>;
  getSmartNext(input: {
    currentTrackId: number | null;
    historyTrackIds: number[];
    sessionId: string;
  }): Promise<{ track?: { trackId: number } | null } | null | undefined>;
}

/** Shop listening records, sent only while the shop is known. */
export interface ListeningPort {
  trackPlayed(track: Track, trackDurationSec: number | null): void;
  trackSkipped(track: Track, positionSeconds: number, trackDurationSec: number | null): void;
}

/** The web view's media session, reduced to what the controller uses. */
export interface MediaControls {
  setMetadata(metadata: MediaControlsMetadata | null): void;
  setPlaybackState(state: 'none' | 'paused' | 'playing'): void;
  setActionHandler(action: MediaControlsAction, handler: ((details: { seekTime?: number }) => void) | null): void;
  setPositionState(state: { duration: number; playbackRate: number; position: number }): void;
}

export type MediaControlsAction = 'play' | 'pause' | 'previoustrack' | 'nexttrack' | 'seekto';
export const MEDIA_CONTROL_ACTIONS: readonly MediaControlsAction[] = ['play', 'pause', 'previoustrack', 'nexttrack', 'seekto'];

export interface MediaControlsMetadata {
  title: string;
  artist: string;
  album: string;
  artwork: { src: string; sizes: string; type: string }[];
}

export interface PlayerControllerDeps {
  store: Pick<StoreApi<PlayerStoreState>, 'getState' | 'setState' | 'subscribe'>;
  /** Every track the player may pick or resolve: a fixed list, or one read at each use (it grows as the host composes). */
  catalogue: readonly Track[] | (() => readonly Track[]);
  history: { get(): readonly HistoryEntry[]; log(trackId: number, playedAt: number): void };
  service?: PlayerService | null;
  recordUsage?: (name: string, properties: Record<string, unknown>) => void;
  listening?: ListeningPort | null;
  showError?: (text: string) => void;
  reportError?: (error: unknown, context: { tags: Record<string, string>; extra: Record<string, unknown> }) => void;
  mediaControls?: MediaControls | null;
  /** The profile's business type, or none. */
  businessType?: () => string | null | undefined;
  daypart?: () => Daypart;
  now?: () => number;
  random?: () => number;
  sessionId?: string;
  /** Resolves whether a started deck really plays (its position moves); defaults to watching the element. */
  confirmStart?: (deck: HTMLMediaElement) => Promise<boolean>;
  /** Whether the page was playing before it was reloaded; defaults to the page's session storage. */
  session?: PlayingSession;
  /** Watches the active deck for a position that stands still while it plays; returns the stop. */
  watchStalls?: (currentDeck: () => HTMLMediaElement | null, onStall: (deck: HTMLMediaElement) => void, clock?: () => number) => () => void;
  /** How long the sound's clock is watched after a failed start, to tell a lost output from a broken track. */
  outputCheckMs?: number;
}

/** The controller's own state, shown by the views (queue drawer, mode and repeat buttons). */
export interface ControllerSnapshot {
  readonly queue: readonly Track[];
  readonly mode: PlayMode;
  readonly repeat: RepeatMode;
}

function isAbort(error: unknown): boolean {
  return (error as { name?: unknown } | null)?.name === 'AbortError';
}

function finite(value: number): number {
  return Number.isFinite(value) ? value : 0;
}

export function makeSessionId(now: number = Date.now()): string {
  const uuid = (globalThis.crypto as Crypto | undefined)?.randomUUID;
  if (typeof uuid === 'function') {
    try {
      return uuid.call(globalThis.crypto);
    } catch {
      // fall through
    }
  }
  return `session-${now}`;
}

/** A playlist started for unattended play, which starts over instead of ending until `until` (ms). */
interface UnattendedLoop {
  playlist: readonly Track[];
  until: number;
}

/** True when `inner` appears in `outer` in the same order (entries added by the queue keep a loop). */
function isSubsequence(inner: readonly Track[], outer: readonly Track[]): boolean {
  let i = 0;
  for (const track of outer) if (i < inner.length && inner[i].id === track.id) i++;
  return i === inner.length;
}

export class PlayerController {
  readonly sessionId: string;
  private unattendedLoop: UnattendedLoop | null = null;
  /** Decided when a track becomes current: whether its end leads back to the first entry. */
  private loopsAtEnd = false;
  private snapshot: ControllerSnapshot = { queue: [], mode: 'sequential', repeat: 'off' };
  private readonly listeners = new Set<() => void>();
  private engine: PlayerEngine | null = null;
  private engineCleanup: (() => void) | null = null;
  private boundDeck: HTMLMediaElement | null = null;
  private serverPick: Track | null = null;
  private smartRequest = 0;
  /** The start gate: closed until the play state first turns from stopped to playing. */
  private gateOpen = false;
  private lastSeenTrackId: number | null | undefined = undefined;
  private positionApplied = false;
  private tracksSeen = 0;
  private decksShown = false;
  /** Counts deck starts; a start that finds the count moved on was overtaken and gives up. */
  private startGeneration = 0;
  /** A move of a deck waiting for its fresh load: the deck's own position means nothing meanwhile. */
  private pendingMove: { deck: HTMLMediaElement; generation: number; seconds: number } | null = null;
  /** Tracks in a row that would not play. */
  private failedInARow = 0;
  /** Last position of the current track on the active deck, for the playback records. */
  private heard: { trackId: number; position: number; duration: number } | null = null;
  private readonly unsubscribeStore: () => void;
  private readonly deps: Required<Omit<PlayerControllerDeps, 'service' | 'listening' | 'mediaControls'>> &
    Pick<PlayerControllerDeps, 'service' | 'listening' | 'mediaControls'>;

  constructor(deps: PlayerControllerDeps) {
    this.deps = {
      recordUsage: () => {},
      showError: () => {},
      reportError: () => {},
      businessType: () => null,
      daypart: () => currentDaypart(),
      now: () => Date.now(),
      random: Math.random,
      sessionId: makeSessionId(deps.now?.() ?? Date.now()),
      confirmStart: (deck) => confirmDeckKeepsPlaying(deck),
      // Only the desktop host reloads a lost page and lets it start sound without a click; a browser's
      // reload is the listener's own, and its autoplay rules would refuse the resume anyway.
      session: isInsideDesktopHost() ? playingSession() : playingSession(null),
      watchStalls: (currentDeck, onStall, clock) => watchForStalls(currentDeck, onStall, clock ? { now: clock } : {}),
      outputCheckMs: OUTPUT_CHECK_MS,
      ...deps,
    };
    this.sessionId = this.deps.sessionId;
    this.unsubscribeStore = deps.store.subscribe((state, previous) => this.onStoreChange(state, previous));
  }

  // ---- observable state ------------------------------------------------------------------------

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => {
      this.listeners.delete(listener);
    };
  };

  getSnapshot = (): ControllerSnapshot => this.snapshot;

  get isGateOpen(): boolean {
    return this.gateOpen;
  }

  get smartPick(): Track | null {
    return this.serverPick;
  }

  private update(patch: Partial<ControllerSnapshot>): void {
    this.snapshot = { ...this.snapshot, ...patch };
    if ('mode' in patch || 'repeat' in patch) this.deps.session.setModes({ mode: this.snapshot.mode, repeat: this.snapshot.repeat });
    for (const listener of [...this.listeners]) listener();
  }

  private get state(): PlayerStoreState {
    return this.deps.store.getState();
  }

  private get catalogue(): readonly Track[] {
    const { catalogue } = this.deps;
    return typeof catalogue === 'function' ? catalogue() : catalogue;
  }

  private get activeDeck(): HTMLMediaElement | null {
    return this.engine?.activeElement ?? null;
  }

  // ---- queue -----------------------------------------------------------------------------------

  addToQueue = (track: Track): void => this.update({ queue: [track, ...this.snapshot.queue] });
  removeFromQueue = (trackId: number): void => this.update({ queue: this.snapshot.queue.filter((t) => t.id !== trackId) });
  clearQueue = (): void => this.update({ queue: [] });
  setQueue = (list: readonly Track[]): void => this.update({ queue: [...list] });

  // ---- modes -----------------------------------------------------------------------------------

  cycleMode = (): void => {
    const mode = nextPlayMode(this.snapshot.mode);
    this.update({ mode });
    this.usage('player_mode_changed', { mode });
    if (mode === 'smart') this.refreshServerPick();
  };

  cycleRepeat = (): void => {
    const repeat = nextRepeatMode(this.snapshot.repeat);
    this.update({ repeat });
    this.usage('player_repeat_changed', { mode: repeat });
  };

  // ---- unattended play ---------------------------------------------------------------------------

  /**
   * Unattended play (the schedule): from now until `until`, the current playlist, when repeat is off,
   * starts over from its first entry instead of stopping after its last one. A track that becomes current
   * before `until` keeps that promise to its end. Making another playlist current ends it.
   */
  startUnattendedLoop = (until: number): void => {
    this.unattendedLoop = { playlist: this.state.playlist, until };
    this.loopsAtEnd = this.unattendedLoopRuns();
  };

  /** Moves the end of a running unattended loop; `null` ends it now. Without one, nothing happens. */
  setUnattendedLoopEnd = (until: number | null): void => {
    if (!this.unattendedLoop) return;
    if (until === null) this.unattendedLoop = null;
    else this.unattendedLoop = { ...this.unattendedLoop, until };
    this.loopsAtEnd = this.unattendedLoopRuns();
  };

  private unattendedLoopRuns(): boolean {
    const loop = this.unattendedLoop;
    return loop !== null && loop.playlist === this.state.playlist && this.deps.now() < loop.until;
  }

  /** A new playlist ends the loop, unless it is the looping one with entries the queue added. */
  private followUnattendedLoop(state: PlayerStoreState, previous: PlayerStoreState): void {
    const loop = this.unattendedLoop;
    if (!loop || state.playlist === previous.playlist || loop.playlist !== previous.playlist) return;
    this.unattendedLoop = isSubsequence(previous.playlist, state.playlist) ? { ...loop, playlist: state.playlist } : null;
  }

  // ---- choosing --------------------------------------------------------------------------------

  private choiceContext(): NextTrackContext {
    const { playlist, currentTrackIndex, currentTrack } = this.state;
    return {
      playlist,
      index: currentTrackIndex,
      queue: this.snapshot.queue,
      mode: this.snapshot.mode,
      repeat: this.snapshot.repeat === 'off' && this.loopsAtEnd && this.unattendedLoop ? 'all' : this.snapshot.repeat,
      serverPick: this.serverPick,
      localPick: (exploration) =>
        localSmartPick({
          current: currentTrack,
          playlist,
          history: this.deps.history.get(),
          catalogue: this.catalogue,
          businessType: this.deps.businessType() ?? 'restaurant',
          daypart: this.deps.daypart(),
          exploration,
          random: this.deps.random,
          now: this.deps.now(),
        }),
      continuation: () =>
        continueList({
          current: currentTrack,
          playlist,
          history: this.deps.history.get(),
          catalogue: this.catalogue,
          businessType: this.deps.businessType() ?? 'restaurant',
          daypart: this.deps.daypart(),
          random: this.deps.random,
          now: this.deps.now(),
        }),
    };
  }

  /** The track a crossfade would lead into now, or nothing. */
  previewNext = (): Track | null => previewNext(this.choiceContext());

  /** Advances: `manual` (next button), `end` (end of a track or of a crossfade), anything else a plain advance. */
  playNext = (reason?: NextReason, afterCrossfade = false): void => {
    const { currentTrack } = this.state;
    if (reason === 'manual' && currentTrack) this.recordManualSkip(currentTrack);
    else if (reason === 'end' && currentTrack) this.recordCompletion(currentTrack);

    const crossfadeTrack = afterCrossfade ? this.trackOnActiveDeck() : null;
    const choice = chooseNext(this.choiceContext(), { random: this.deps.random, crossfadeTrack });
    if ((choice.kind === 'append' || choice.kind === 'none') && choice.usedServerPick) this.serverPick = null;
    if (reason === 'manual' && 'track' in choice) this.skipEngineTo(choice.track);
    this.applyChoice(choice);
  };

  private applyChoice(choice: NextChoice): void {
    const store = this.state;
    switch (choice.kind) {
      case 'queue':
        this.update({ queue: choice.queue });
        store.setPlaylist(choice.playlist);
        this.setTrackIndex(choice.index);
        break;
      case 'index':
        this.setTrackIndex(choice.index);
        break;
      case 'append':
        store.setPlaylist(choice.playlist);
        this.setTrackIndex(choice.index);
        break;
      case 'none':
        break;
      case 'stop':
        store.setIsPlaying(false);
        break;
    }
  }

  /** Moves to an index; the playlist's entry there, when there is one, becomes the current track. */
  setTrackIndex = (index: number): void => {
    const entry = this.state.playlist[index];
    this.deps.store.setState(entry ? { currentTrackIndex: index, currentTrack: entry } : { currentTrackIndex: index });
  };

  /** A manual skip puts the chosen track on the active deck at once, at full gain. */
  private skipEngineTo(track: Track): void {
    const engine = this.engine;
    // Paused, the new track simply loads on the active deck and waits.
    if (!engine || !this.state.isPlaying || !this.gateOpen) return;
    engine.skipNow(track.file).catch((error: unknown) => console.error(LOG, 'skip failed:', error));
  }

  private trackOnActiveDeck(): Track | null {
    const deck = this.activeDeck;
    if (!deck) return null;
    const source = deckLogicalSource(deck);
    if (!source) return null;
    return this.catalogue.find((t) => source.endsWith(t.file)) ?? null;
  }

  playPrev = (): void => {
    const deck = this.activeDeck;
    if (deck && this.deckPosition(deck) > REWIND_AFTER_S) {
      this.moveDeck(deck, 0);
      return;
    }
    const { currentTrackIndex, currentTrack } = this.state;
    if (currentTrackIndex <= 0) return;
    if (currentTrack) this.recordPlayback(currentTrack, 'skip', deck ? finite(deck.currentTime) : 0, 'manual_prev');
    this.setTrackIndex(currentTrackIndex - 1);
  };

  seekRelative = (delta: number): void => {
    const deck = this.activeDeck;
    if (deck) {
      let position = Math.max(0, this.deckPosition(deck) + delta);
      if (Number.isFinite(deck.duration)) position = Math.min(position, deck.duration);
      this.moveDeck(deck, position);
    }
    this.usage('player_seek_relative', { delta });
  };

  /** Stores the position and moves the active deck there. */
  seek = (seconds: number): void => {
    this.state.setCurrentTime(seconds);
    const deck = this.activeDeck;
    if (deck) this.moveDeck(deck, seconds);
  };

  /** Where the listener has put the deck: the place it is being moved to, else its own position. */
  private deckPosition(deck: HTMLMediaElement): number {
    const move = this.pendingMove;
    if (move && move.deck === deck && move.generation === this.startGeneration) return move.seconds;
    return finite(deck.currentTime);
  }

  /**
   * Moves a deck for the listener (the progress bar, the keys, the media keys, a rewind) and, when the
   * player plays, makes it play on from there. Inside the desktop host the deck is loaded afresh at the new
   * place instead of seeked (see deckMove.ts); during a crossfade both decks sound and the move stays a seek.
   */
  private moveDeck(deck: HTMLMediaElement, seconds: number, { restart = false } = {}): void {
    const wanted = () => this.state.isPlaying && this.gateOpen;
    if (!movesNeedFreshLoad() || !deckLogicalSource(deck) || this.engine?.getSnapshot().crossfading) {
      seekDeck(deck, seconds);
      if (restart && wanted()) void this.startDeck(deck);
      return;
    }
    const generation = ++this.startGeneration;
    this.pendingMove = { deck, generation, seconds };
    this.state.setCurrentTime(seconds);
    deck.pause();
    void reloadDeckAt(deck, seconds).then(() => {
      if (generation !== this.startGeneration || deck !== this.activeDeck) return;
      this.pendingMove = null;
      if (wanted()) void this.startDeck(deck);
    });
  }

  /** The active deck reached its end: repeat-one restarts it, anything else advances. */
  handleEnded = (): void => {
    const deck = this.activeDeck;
    // Not the end of the track: a seek that ran away to the file's end, now moved back.
    if (deck && recoverRunawayEnd(deck)) return;
    if (this.snapshot.repeat === 'one' && deck) {
      this.moveDeck(deck, 0, { restart: true });
      return;
    }
    this.playNext('end');
  };

  // ---- records ---------------------------------------------------------------------------------

  private usage(name: string, properties: Record<string, unknown>): void {
    try {
      this.deps.recordUsage(name, properties);
    } catch {
      // best effort
    }
  }

  private positionOf(track: Track): { position: number; duration: number } {
    const deck = this.activeDeck;
    if (deck && deckHoldsFile(deck, track.file)) return { position: finite(deck.currentTime), duration: finite(deck.duration) };
    if (this.heard?.trackId === track.id) return { position: this.heard.position, duration: this.heard.duration };
    return { position: 0, duration: 0 };
  }

  private recordManualSkip(track: Track): void {
    const { position, duration } = this.positionOf(track);
    if (duration > 0 && position < SKIP_SHARE * duration) {
      this.usage('track_skipped', { trackId: track.id, title: track.title, secondsListened: position, source: 'manual' });
      this.listeningRecord(() => this.deps.listening?.trackSkipped(track, position, duration));
    }
    this.recordPlayback(track, 'skip', position, 'manual_next');
  }

  private recordCompletion(track: Track): void {
    const { position, duration } = this.positionOf(track);
    this.recordPlayback(track, 'complete', Math.max(position, duration), 'natural_end');
  }

  private recordPlayback(track: Track, action: 'skip' | 'complete', seconds: number, skipReason: PlaybackEventInput['skipReason']): void {
    const service = this.deps.service;
    if (!service) return;
    const input: PlaybackEventInput = {
      trackId: track.id,
      playedMs: Math.round(seconds * 1000),
      completed: action === 'complete',
      skipped: action === 'skip',
      skipReason,
      action,
      wasOwnerAction: action === 'skip',
      sessionId: this.sessionId,
      businessType: this.deps.businessType() ?? 'restaurant',
    };
    try {
      service.recordEvent(input).catch(() => {});
    } catch {
      // best effort
    }
  }

  private listeningRecord(send: () => void): void {
    try {
      send();
    } catch {
      // best effort
    }
  }

  // ---- service smart pick ----------------------------------------------------------------------

  private refreshServerPick(): void {
    this.serverPick = null;
    const service = this.deps.service;
    if (!service) return;
    const request = ++this.smartRequest;
    const { currentTrack } = this.state;
    let answer: ReturnType<PlayerService['getSmartNext']>;
    try {
      answer = service.getSmartNext({
        currentTrackId: currentTrack?.id ?? null,
        historyTrackIds: this.deps.history
          .get()
          .slice(0, SMART_HISTORY_SIZE)
          .map((e) => e.trackId),
        sessionId: this.sessionId,
      });
    } catch {
      return;
    }
    answer
      .then((result) => {
        if (request !== this.smartRequest) return;
        const trackId = result?.track?.trackId;
        if (trackId === undefined) return;
        this.serverPick = this.catalogue.find((t) => t.id === trackId) ?? null;
      })
      .catch(() => {});
  }

  // ---- engine and decks ------------------------------------------------------------------------

  /**
   * Couples an engine (or none). The first time decks show, both are paused and rewound and the play
   * state is forced to stopped, so that nothing sounds before someone starts it. A later engine (the
   * graph rebuilt) takes over the player as it is.
   */
  attachEngine(engine: PlayerEngine | null, crossfadeDuration?: number): void {
    if (engine === this.engine) return;
    let resumeAfterReload = false;
    this.engineCleanup?.();
    this.engineCleanup = null;
    this.engine = engine;
    if (!engine) {
      this.bindDeck(null);
      return;
    }
    if (crossfadeDuration !== undefined) engine.setCrossfadeDuration(crossfadeDuration);
    if (!this.decksShown) {
      this.decksShown = true;
      for (const deck of [engine.activeElement, engine.idleElement]) {
        if (!deck) continue;
        try {
          deck.pause();
          deck.currentTime = 0;
        } catch {
          // a deck without media cannot be rewound: nothing to do
        }
      }
      // The page was lost while playing (its web process died and the host reloaded it): the music
      // that was playing resumes where it was, as if the listener pressed play again.
      resumeAfterReload = this.deps.session.wasPlaying() && this.state.currentTrack !== null;
      if (this.state.isPlaying) this.state.setIsPlaying(false);
    }
    engine.scheduleCrossfadeToCb(() => this.previewNext()?.file ?? null);
    const offComplete = engine.onCrossfadeComplete(() => this.playNext('end', true));
    let lastActive = engine.activeElement;
    const offEngine = engine.subscribe(() => {
      if (engine.activeElement === lastActive) return;
      lastActive = engine.activeElement;
      this.bindDeck(lastActive);
      this.syncActiveDeck();
      this.refreshMediaControls();
    });
    // A stall is measured on the sound's clock where there is one: a deck's position stands still while
    // the sound goes on, not while the page's timers are merely late or played fast (a test's clock).
    const audioClock = engine.audioClockMs ? () => engine.audioClockMs!() : undefined;
    const stopStallWatch = this.deps.watchStalls(
      () => this.activeDeck,
      (deck) => this.recoverStalledDeck(deck),
      audioClock,
    );
    this.engineCleanup = () => {
      stopStallWatch();
      offComplete();
      offEngine();
      engine.scheduleCrossfadeToCb(null);
      engine.stopScheduler();
    };
    this.bindDeck(engine.activeElement);
    this.applyVolume();
    this.syncActiveDeck();
    this.refreshMediaControls();
    if (resumeAfterReload) {
      // With the modes it was playing in: a playlist on repeat must not end after the resume.
      const modes = this.deps.session.modes();
      const mode = ['sequential', 'shuffle', 'smart'].find((m) => m === modes?.mode) as PlayMode | undefined;
      const repeat = ['off', 'all', 'one'].find((r) => r === modes?.repeat) as RepeatMode | undefined;
      if (mode && repeat) this.update({ mode, repeat });
      this.state.setIsPlaying(true);
    }
  }

  setCrossfadeDuration(seconds: number): void {
    this.engine?.setCrossfadeDuration(seconds);
  }

  private readonly onTimeUpdate = (event: Event): void => {
    const deck = event.currentTarget as HTMLMediaElement;
    if (deck !== this.activeDeck) return;
    // Loading afresh for a move: the load's 0 is not where the listener is.
    const move = this.pendingMove;
    if (move && move.deck === deck && move.generation === this.startGeneration) return;
    const position = finite(deck.currentTime);
    const duration = Number.isFinite(deck.duration) && deck.duration > 0 ? deck.duration : 1;
    const { currentTrack } = this.state;
    // Until the restored position is applied, the stored one must not be overwritten by the load's 0.
    if (!this.positionApplied && currentTrack && this.lastSeenTrackId === currentTrack.id) return;
    if (currentTrack && deckHoldsFile(deck, currentTrack.file)) {
      this.heard = { trackId: currentTrack.id, position, duration: finite(deck.duration) };
    }
    this.state.setCurrentTime(position);
    this.state.setDuration(duration);
    this.updatePositionState(deck);
  };

  private readonly onEnded = (event: Event): void => {
    if (event.currentTarget !== this.activeDeck) return;
    this.handleEnded();
  };

  private bindDeck(deck: HTMLMediaElement | null): void {
    if (this.boundDeck === deck) return;
    const previous = this.boundDeck;
    if (previous) {
      previous.removeEventListener('timeupdate', this.onTimeUpdate);
      previous.removeEventListener('loadedmetadata', this.onTimeUpdate);
      previous.removeEventListener('ended', this.onEnded);
    }
    this.boundDeck = deck;
    if (deck) {
      deck.addEventListener('timeupdate', this.onTimeUpdate);
      deck.addEventListener('loadedmetadata', this.onTimeUpdate);
      deck.addEventListener('ended', this.onEnded);
    }
  }

  private onStoreChange(state: PlayerStoreState, previous: PlayerStoreState): void {
    if (state.isPlaying && !previous.isPlaying) this.gateOpen = true;
    if (state.isPlaying !== previous.isPlaying) this.deps.session.setPlaying(state.isPlaying);
    const trackChanged = state.currentTrack?.id !== previous.currentTrack?.id;
    this.followUnattendedLoop(state, previous);
    if (trackChanged || state.playlist !== previous.playlist) this.loopsAtEnd = this.unattendedLoopRuns();
    if (trackChanged && this.snapshot.mode === 'smart') this.refreshServerPick();
    if (state.volume !== previous.volume) this.applyVolume();
    if (trackChanged || state.currentTrack?.file !== previous.currentTrack?.file || state.isPlaying !== previous.isPlaying) {
      this.syncActiveDeck();
      this.refreshMediaControls();
    }
  }

  private applyVolume(): void {
    const { volume } = this.state;
    for (const deck of [this.engine?.activeElement, this.engine?.idleElement]) {
      if (deck) deck.volume = volume;
    }
  }

  /** Starts the deck when playing and the gate is open, else pauses it. */
  private startOrPause(deck: HTMLMediaElement): void {
    if (this.state.isPlaying && this.gateOpen) {
      void this.startDeck(deck);
    } else {
      this.startGeneration++;
      deck.pause();
    }
  }

  /**
   * Starts the deck and makes sure it is heard: a deck whose position does not move on is loaded afresh
   * and started again; a track that still will not play is reported and skipped, so that the player never
   * shows "playing" over silence.
   */
  private async startDeck(deck: HTMLMediaElement): Promise<void> {
    const generation = ++this.startGeneration;
    const trackId = this.state.currentTrack?.id ?? null;
    const stillWanted = () =>
      generation === this.startGeneration &&
      deck === this.activeDeck &&
      this.state.isPlaying &&
      (this.state.currentTrack?.id ?? null) === trackId;
    let failure: unknown = null;
    // A stalled deck runs about a second on before it stands still: the retry starts where this start did.
    const from = finite(deck.currentTime);
    for (let attempt = 0; attempt < START_TRIES; attempt++) {
      if (attempt > 0) {
        console.warn(LOG, 'the deck did not start, loading it again:', failure);
        await reloadDeckAt(deck, from);
        if (!stillWanted()) return;
      }
      try {
        await playDeck(deck);
        if (await this.deps.confirmStart(deck)) {
          this.failedInARow = 0;
          return;
        }
        // A browser holding all sound until the first click: nothing to load again or skip, the graph
        // resumes with that click.
        if (this.engine?.audioSuspended) return;
        failure = new Error(`the deck stayed silent (${describeDeck(deck)})`);
      } catch (error) {
        // A newer load or pause replaced this start: nothing failed.
        if (isAbort(error)) return;
        failure = error;
      }
      if (!stillWanted()) return;
    }
    if (await this.soundOutputStandsStill()) {
      // No track would play: this one is kept, playing, for when the output comes back (the page asks the
      // host for a new web process once the sound's clock has stood still a while).
      console.error(LOG, 'the sound output stands still; keeping the track for when it comes back:', failure);
      return;
    }
    if (!stillWanted()) return;
    this.trackWouldNotPlay(failure, deck);
  }

  /**
   * Whether the graph runs (it does not wait for a gesture) and its clock does not move for a moment: it has
   * lost its sound output, and the failed start says nothing about the track. The clock moves in steps of
   * up to a fifth of a second; the moment is several of them.
   */
  private async soundOutputStandsStill(): Promise<boolean> {
    const engine = this.engine;
    if (!engine?.audioClockMs || engine.audioSuspended) return false;
    const before = engine.audioClockMs();
    await new Promise((resolve) => setTimeout(resolve, this.deps.outputCheckMs));
    return this.engine === engine && !engine.audioSuspended && engine.audioClockMs() === before;
  }

  /**
   * The active deck says it plays but its position stands still (the web view's media backend can stall
   * an element after a seek): it is loaded again at the same position and started, with the usual checks.
   */
  private recoverStalledDeck(deck: HTMLMediaElement): void {
    if (!this.state.isPlaying || !this.gateOpen || deck !== this.activeDeck) return;
    if (this.engine?.getSnapshot().crossfading || this.engine?.audioSuspended) return;
    const position = finite(deck.currentTime);
    console.error(LOG, `the deck stalled at ${position.toFixed(2)} s (${describeDeck(deck)}); loading it again`);
    const generation = ++this.startGeneration;
    void reloadDeckAt(deck, position).then(() => {
      if (generation !== this.startGeneration || deck !== this.activeDeck || !this.state.isPlaying) return;
      void this.startDeck(deck);
    });
  }

  /** Reports a track that would not play and moves on, or stops after several in a row. */
  private trackWouldNotPlay(error: unknown, deck: HTMLMediaElement): void {
    this.handleAudioError(error, deck);
    this.failedInARow++;
    if (this.failedInARow >= MAX_FAILED_TRACKS_IN_A_ROW || this.state.playlist.length < 2) {
      this.failedInARow = 0;
      deck.pause();
      this.state.setIsPlaying(false);
      return;
    }
    this.playNext('error');
  }

  /** Makes the active deck follow the current track and the play state. */
  syncActiveDeck(): void {
    const engine = this.engine;
    const deck = engine?.activeElement;
    if (!engine || !deck) return;
    // A manual skip switches decks before the engine tells its subscribers.
    this.bindDeck(deck);
    const { currentTrack, isPlaying } = this.state;
    const trackId = currentTrack?.id ?? null;

    if (trackId !== this.lastSeenTrackId) {
      this.lastSeenTrackId = trackId;
      this.positionApplied = false;
      if (!currentTrack) {
        deck.pause();
        void setDeckSource(deck, '');
      } else {
        // Only the first track of a run resumes at its stored position; a newly chosen track starts at 0.
        if (this.tracksSeen++ > 0) this.state.setCurrentTime(0);
        if (deckHoldsFile(deck, currentTrack.file)) {
          this.positionApplied = true;
          this.startOrPause(deck);
        } else {
          this.loadOnDeck(deck, currentTrack);
        }
        if (this.gateOpen) {
          this.usage('track_played', { track_id: currentTrack.id, source: 'autoplay' });
          const knownDuration = deckHoldsFile(deck, currentTrack.file) && Number.isFinite(deck.duration) ? deck.duration : null;
          this.listeningRecord(() => this.deps.listening?.trackPlayed(currentTrack, knownDuration));
        }
      }
    } else if (currentTrack) {
      this.startOrPause(deck);
    }

    if (currentTrack && isPlaying && this.gateOpen) engine.startScheduler();
    else engine.stopScheduler();
    this.preloadIdleDeck();
  }

  private loadOnDeck(deck: HTMLMediaElement, track: Track): void {
    // The deck's own load reports position 0 before its metadata: keep the stored one from now.
    const stored = this.state.currentTime;
    const onMetadata = () => {
      deck.removeEventListener('loadedmetadata', onMetadata);
      // Another track took the deck meanwhile: that one's own load decides.
      if (this.lastSeenTrackId !== track.id || deck !== this.activeDeck) return;
      if (!this.positionApplied) {
        if (stored > 0 && stored < deck.duration) seekDeck(deck, stored);
        this.positionApplied = true;
      }
      this.startOrPause(deck);
    };
    deck.addEventListener('loadedmetadata', onMetadata);
    setDeckSource(deck, track.file).catch((error: unknown) => {
      deck.removeEventListener('loadedmetadata', onMetadata);
      this.handleAudioError(error, deck);
    });
    // Paused right away; the metadata handler starts it when it should play.
    deck.pause();
  }

  /** Gets the next track's file ready for the idle deck. */
  private preloadIdleDeck(): void {
    const engine = this.engine;
    const idle = engine?.idleElement;
    if (!engine || !idle || this.snapshot.mode !== 'sequential') return;
    if (engine.getSnapshot().crossfading || !this.state.currentTrack) return;
    // A deck still sounding (a fade that has not released it yet) is not reloaded under the listener.
    if (!idle.paused) return;
    const next = this.previewNext();
    if (!next || deckHoldsFile(idle, next.file)) return;
    // The bytes only: the idle deck is given the file when the crossfade starts it.
    fetchAhead(next.file);
  }

  private handleAudioError(error: unknown, deck: HTMLMediaElement): void {
    if (isAbort(error)) return;
    const { currentTrack } = this.state;
    console.error(`${LOG} audio error:`, error);
    try {
      this.deps.reportError(error, {
        tags: { component: 'Player', track_id: currentTrack ? String(currentTrack.id) : 'unknown' },
        extra: { src: deckLogicalSource(deck) || deck.currentSrc || '' },
      });
    } catch {
      // the reporter must not make things worse
    }
    this.deps.showError(currentTrack ? `${AUDIO_ERROR_NOTICE}: ${currentTrack.title}` : AUDIO_ERROR_NOTICE);
  }

  // ---- tray and media controls -----------------------------------------------------------------

  /** The host bridge's tray toggle flips the play state. Returns the function that stops listening. */
  listenToTray(target: EventTarget): () => void {
    const onToggle = () => this.state.setIsPlaying((playing) => !playing);
    target.addEventListener(TRAY_TOGGLE_EVENT, onToggle);
    return () => target.removeEventListener(TRAY_TOGGLE_EVENT, onToggle);
  }

  /** Installs the five media-control handlers; returns the function that removes them. */
  installMediaHandlers(): () => void {
    const controls = this.deps.mediaControls;
    if (!controls) return () => {};
    const handlers: Record<MediaControlsAction, (details: { seekTime?: number }) => void> = {
      play: () => {
        if (this.gateOpen) this.state.setIsPlaying(true);
      },
      pause: () => this.state.setIsPlaying(false),
      previoustrack: () => this.playPrev(),
      nexttrack: () => this.playNext({ action: 'nexttrack' }),
      seekto: (details) => {
        const deck = this.activeDeck;
        if (deck && typeof details?.seekTime === 'number') this.moveDeck(deck, details.seekTime);
      },
    };
    for (const action of MEDIA_CONTROL_ACTIONS) {
      try {
        controls.setActionHandler(action, handlers[action]);
      } catch {
        // this web view does not offer that action
      }
    }
    this.refreshMediaControls();
    return () => {
      for (const action of MEDIA_CONTROL_ACTIONS) {
        try {
          controls.setActionHandler(action, null);
        } catch {
          // never installed
        }
      }
    };
  }

  refreshMediaControls(): void {
    const controls = this.deps.mediaControls;
    if (!controls) return;
    const { currentTrack, isPlaying } = this.state;
    try {
      if (!currentTrack) {
        controls.setPlaybackState('none');
        return;
      }
      controls.setMetadata({
        title: currentTrack.title,
        artist: currentTrack.artist,
        album: currentTrack.genre,
        artwork: coverArtwork(currentTrack.cover),
      });
      controls.setPlaybackState(isPlaying ? 'playing' : 'paused');
    } catch {
      // media controls are a nicety
    }
  }

  private updatePositionState(deck: HTMLMediaElement): void {
    const controls = this.deps.mediaControls;
    if (!controls) return;
    const duration = Number.isFinite(deck.duration) ? deck.duration : 0;
    const position = Number.isFinite(deck.duration) ? Math.min(finite(deck.currentTime), deck.duration) : finite(deck.currentTime);
    try {
      controls.setPositionState({ duration, playbackRate: deck.playbackRate || 1, position });
    } catch {
      // an invalid state (no duration yet) is skipped
    }
  }

  /** Logs a started track in the history (the views' `playTrack`). */
  logHistory(trackId: number): void {
    this.deps.history.log(trackId, this.deps.now());
  }

  destroy(): void {
    this.engineCleanup?.();
    this.engineCleanup = null;
    this.bindDeck(null);
    this.engine = null;
    this.unsubscribeStore();
    this.listeners.clear();
    this.smartRequest++;
  }
}
