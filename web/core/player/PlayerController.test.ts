import { setBlobAddressPolicy } from '../audio/deckSource';
import { setFreshLoadMovePolicy } from '../audio/deckMove';
import type { HistoryEntry } from '../storage/keys';
import { TRACKS, type Track } from '../tracks';
import { withPlayed } from './history';
import { PlayerController, type MediaControls, type PlayerControllerDeps, type PlayerService } from './PlayerController';
import { PLAYER_DEFAULTS, usePlayerStore } from '../stores/playerStore';
import { FakeEngine, settle } from './testing/fakes';
import { PLAYING_SESSION_KEY, playingSession } from './playingSession';
import { waitUntil } from '../../test/waitUntil';

const [t1, t2, t3, t4] = TRACKS;
const store = () => usePlayerStore.getState();

interface Setup {
  playlist?: Track[];
  index?: number;
  random?: number;
  /** The stored position, as restored before the decks show. */
  currentTime?: number;
  deps?: Partial<PlayerControllerDeps>;
  /** Moves load the deck afresh, as inside the desktop host. */
  freshLoadMoves?: boolean;
  engine?: FakeEngine;
}

let live: PlayerController[] = [];
/** The controller's stall watch: what it watches, and how a test reports a stall. */
let stallWatch: {
  currentDeck: () => HTMLMediaElement | null;
  onStall: (deck: HTMLMediaElement) => void;
  clock?: () => number;
} | null = null;

/** The page's session storage, one per test. */
function memorySession(entries: Record<string, string> = {}) {
  const map = new Map(Object.entries(entries));
  return {
    map,
    storage: {
      getItem: (k: string) => map.get(k) ?? null,
      setItem: (k: string, v: string) => void map.set(k, v),
      removeItem: (k: string) => void map.delete(k),
    },
  };
}

function setup({
  playlist = [t1, t2, t3],
  index = 0,
  random = 0,
  currentTime = 0,
  deps = {},
  freshLoadMoves = false,
  engine = new FakeEngine(),
}: Setup = {}) {
  setBlobAddressPolicy(() => false);
  setFreshLoadMovePolicy(() => freshLoadMoves);
  usePlayerStore.setState({
    ...PLAYER_DEFAULTS,
    currentTime,
    playlist,
    currentTrackIndex: index,
    currentTrack: playlist[index] ?? null,
  });
  const usage: [string, Record<string, unknown>][] = [];
  const playback: Parameters<PlayerService['recordEvent']>[0][] = [];
  const errors: string[] = [];
  let history: HistoryEntry[] = [];
  const service: PlayerService = {
    recordEvent: (input) => {
      playback.push(input);
      return Promise.resolve({ ok: true });
    },
    getSmartNext: () => Promise.reject(new Error('hors ligne')),
  };
  const controller = new PlayerController({
    store: usePlayerStore,
    catalogue: TRACKS,
    history: { get: () => history, log: (trackId, at) => (history = withPlayed(history, trackId, at)) },
    service,
    recordUsage: (name, properties) => usage.push([name, properties]),
    showError: (text) => errors.push(text),
    now: () => 1_700_000_000_000,
    random: () => random,
    sessionId: 'session-test',
    // A stand-in deck is heard once it is started.
    confirmStart: async (deck) => !deck.paused,
    session: playingSession(memorySession().storage),
    watchStalls: (currentDeck, onStall, clock) => {
      stallWatch = { currentDeck, onStall, clock };
      return () => (stallWatch = null);
    },
    ...deps,
  });
  live.push(controller);
  controller.attachEngine(engine);
  const names = () => usage.map(([name]) => name);
  return { controller, engine, usage, names, playback, errors, history: () => history };
}

/** Opens the gate the way a click on play does, and lets the active deck load. */
async function startPlaying(engine: FakeEngine, duration = 200) {
  store().setIsPlaying(true);
  engine.activeDeck.loadMetadata(duration);
  await settle();
}

afterEach(() => {
  for (const controller of live) controller.destroy();
  live = [];
});

describe('choosing the next track', () => {
  it('plays the queue first, inserting its entry after the current index', async () => {
    const { controller, engine } = setup({ index: 1 });
    controller.setQueue([t4, t1]);
    await startPlaying(engine);
    controller.playNext('manual');
    expect(store().playlist.map((t) => t.id)).toEqual([t1.id, t2.id, t4.id, t3.id]);
    expect(store().currentTrackIndex).toBe(2);
    expect(store().currentTrack?.id).toBe(t4.id);
    expect(controller.getSnapshot().queue.map((t) => t.id)).toEqual([t1.id]);
  });

  it('repeat all at the last entry crossfades into entry 0; repeat one never crossfades and restarts the track', async () => {
    const { controller, engine } = setup({ index: 2 });
    controller.cycleRepeat(); // all
    await startPlaying(engine);
    expect(await engine.crossfade()).toBe(t1.file);
    expect(store().currentTrackIndex).toBe(0);

    controller.cycleRepeat(); // one
    expect(engine.askNext()).toBeNull();
    const deck = engine.activeDeck;
    deck.timeUpdate(150);
    const playsBefore = deck.playCalls;
    deck.end();
    await settle();
    expect(deck.currentTime).toBe(0);
    expect(deck.playCalls).toBe(playsBefore + 1);
    expect(store().currentTrackIndex).toBe(0);
    expect(engine.skips).toEqual([]);
  });

  it('a deck that only ended because a seek ran away to its end is moved back, not advanced', async () => {
    const { controller, engine } = setup({ index: 0 });
    await startPlaying(engine);
    const deck = engine.activeDeck;
    controller.seek(40);
    deck.timeUpdate(40);
    const playsBefore = deck.playCalls;
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    deck.end();
    await settle();
    expect(store().currentTrackIndex).toBe(0);
    expect(deck.currentTime).toBe(40);
    expect(deck.playCalls).toBe(playsBefore + 1);
  });

  it('stops at the end of the last entry without repeat', async () => {
    const { engine } = setup({ index: 2 });
    await startPlaying(engine);
    engine.activeDeck.end();
    expect(store().isPlaying).toBe(false);
    expect(store().currentTrackIndex).toBe(2);
  });

  it('smart mode appends a catalogue track outside the playlist and keeps choosing once every track is in it', async () => {
    const { controller, engine } = setup({ playlist: TRACKS.slice(0, 3), index: 2 });
    controller.cycleMode(); // shuffle
    controller.cycleMode(); // smart
    await startPlaying(engine);
    const file = await engine.crossfade();
    const added = store().currentTrack!;
    expect(file).toBe(added.file);
    expect(TRACKS.slice(0, 3).map((t) => t.id)).not.toContain(added.id);
    expect(store().playlist).toHaveLength(4);
    expect(store().currentTrackIndex).toBe(3);

    // Every catalogue track in the playlist: the pick comes from the whole catalogue but the current track,
    // so unattended play goes on.
    const last = TRACKS.at(-1)!;
    usePlayerStore.setState({ playlist: [...TRACKS], currentTrackIndex: TRACKS.length - 1, currentTrack: last });
    await settle();
    const preview = controller.previewNext();
    expect(preview).not.toBeNull();
    expect(preview!.id).not.toBe(last.id);
    engine.activeDeck.end();
    expect(store().isPlaying).toBe(true);
    expect(store().playlist).toHaveLength(TRACKS.length + 1);
    expect(store().currentTrackIndex).toBe(TRACKS.length);
    expect(store().currentTrack!.id).not.toBe(last.id);
  });

  it('smart mode takes the service pick when it has one, and drops it once used', async () => {
    const pick = TRACKS[8];
    const getSmartNext = vi.fn(() => Promise.resolve({ track: { trackId: pick.id } }));
    const answering = setup({
      index: 2,
      deps: { service: { recordEvent: () => Promise.resolve(), getSmartNext } },
    });
    answering.controller.cycleMode();
    answering.controller.cycleMode(); // smart: asks at once
    await settle();
    expect(getSmartNext).toHaveBeenCalledWith({
      currentTrackId: t3.id,
      historyTrackIds: [],
      sessionId: 'session-test',
    });
    expect(answering.controller.previewNext()?.id).toBe(pick.id);
    await startPlaying(answering.engine);
    answering.controller.playNext('manual');
    expect(store().currentTrack?.id).toBe(pick.id);
    expect(answering.controller.smartPick).toBeNull();
  });
});

describe('a manual next', () => {
  it.each([
    { share: 0.79, skippedEvent: true },
    { share: 0.81, skippedEvent: false },
  ])('at $share of the track records track_skipped: $skippedEvent', async ({ share, skippedEvent }) => {
    const { controller, engine, names, playback, usage } = setup();
    await startPlaying(engine, 100);
    engine.activeDeck.timeUpdate(share * 100);
    controller.playNext('manual');
    expect(names().includes('track_skipped')).toBe(skippedEvent);
    if (skippedEvent) {
      expect(usage.find(([n]) => n === 'track_skipped')?.[1]).toEqual({
        trackId: t1.id,
        title: t1.title,
        secondsListened: 79,
        source: 'manual',
      });
    }
    expect(playback).toEqual([
      expect.objectContaining({
        trackId: t1.id,
        action: 'skip',
        skipped: true,
        completed: false,
        skipReason: 'manual_next',
        wasOwnerAction: true,
        sessionId: 'session-test',
        businessType: 'restaurant',
        playedMs: Math.round(share * 100_000),
      }),
    ]);
  });

  it('puts the chosen track on the active deck through the engine skip when playing', async () => {
    const { controller, engine } = setup();
    await startPlaying(engine);
    controller.playNext('manual');
    await settle();
    expect(engine.skips).toEqual([t2.file]);
    expect(engine.activeDeck.src).toBe(t2.file);
    expect(engine.activeDeck.paused).toBe(false);
    expect(store().currentTrackIndex).toBe(1);
  });
});

describe('shuffle', () => {
  it.each([
    [0, 0],
    [0, 0.999],
    [1, 0.34],
    [2, 0.67],
    [2, 0.999],
  ])('from index %i with a draw of %f never stays on the current entry', async (index, random) => {
    const { controller, engine } = setup({ index, random });
    controller.cycleMode();
    expect(controller.getSnapshot().mode).toBe('shuffle');
    await startPlaying(engine);
    expect(engine.askNext()).toBeNull(); // shuffle never crossfades
    controller.playNext('end');
    expect(store().currentTrackIndex).not.toBe(index);
  });

  it('with one entry behaves as sequential (stops at its end)', async () => {
    const { controller, engine } = setup({ playlist: [t1], random: 0 });
    controller.cycleMode();
    await startPlaying(engine);
    controller.playNext('end');
    expect(store().isPlaying).toBe(false);
  });
});

describe('previous', () => {
  it.each([
    { index: 0, position: 2.5, index_after: 0, position_after: 2.5, prevSkip: false },
    { index: 0, position: 4, index_after: 0, position_after: 0, prevSkip: false },
    { index: 1, position: 2.5, index_after: 0, position_after: 0, prevSkip: true },
  ])('at $position s of entry $index', async ({ index, position, index_after, position_after, prevSkip }) => {
    const { controller, engine, playback } = setup({ index });
    await startPlaying(engine);
    engine.activeDeck.timeUpdate(position);
    controller.playPrev();
    expect(store().currentTrackIndex).toBe(index_after);
    if (index_after === index) expect(engine.activeDeck.currentTime).toBe(position_after);
    expect(playback.some((e) => e.skipReason === 'manual_prev')).toBe(prevSkip);
  });
});

describe('the end of a crossfade', () => {
  it('records the finished track, advances, records track_played and keeps the new deck playing', async () => {
    const { engine, usage, playback } = setup();
    await startPlaying(engine, 100);
    engine.activeDeck.timeUpdate(96.9);
    await engine.crossfade();
    await settle();
    expect(store().currentTrackIndex).toBe(1);
    expect(engine.activeDeck.src).toBe(t2.file);
    expect(engine.activeDeck.paused).toBe(false);
    expect(playback).toEqual([
      expect.objectContaining({ trackId: t1.id, action: 'complete', completed: true, skipReason: 'natural_end', wasOwnerAction: false }),
    ]);
    // The restored track was already current when the gate opened: only the new one counts as played.
    expect(usage.filter(([n]) => n === 'track_played').map(([, p]) => p)).toEqual([{ track_id: t2.id, source: 'autoplay' }]);
    // The idle deck keeps what it played: the next file is handed to it only when the crossfade starts it.
    expect(engine.idleDeck.src).toBe(t1.file);
  });
});

describe('the start gate and the restored position', () => {
  it('applies a stored position of 42 s once, after the metadata, and stays paused', async () => {
    usePlayerStore.setState({ ...PLAYER_DEFAULTS, playlist: [t1, t2], currentTrack: t1, currentTime: 42 });
    const usage: string[] = [];
    const controller = new PlayerController({
      store: usePlayerStore,
      catalogue: TRACKS,
      history: { get: () => [], log: () => {} },
      recordUsage: (name) => usage.push(name),
    });
    live.push(controller);
    const engine = new FakeEngine();
    controller.attachEngine(engine);
    const names = () => usage;
    const deck = engine.activeDeck;
    expect(deck.src).toBe(t1.file);
    expect(deck.currentTime).toBe(0);
    deck.loadMetadata(180);
    await settle();
    expect(deck.currentTime).toBe(42);
    expect(deck.paused).toBe(true);
    expect(deck.playCalls).toBe(0);
    deck.currentTime = 10;
    deck.loadMetadata(180);
    expect(deck.currentTime).toBe(10);
    expect(names()).not.toContain('track_played');
  });

  it('plays nothing before the gate opens, even when the store says playing at first show', async () => {
    usePlayerStore.setState({ ...PLAYER_DEFAULTS, playlist: [t1], currentTrack: t1, isPlaying: true });
    const usage: string[] = [];
    const controller = new PlayerController({
      store: usePlayerStore,
      catalogue: TRACKS,
      history: { get: () => [], log: () => {} },
      recordUsage: (n) => usage.push(n),
    });
    live.push(controller);
    const engine = new FakeEngine();
    engine.decks.a.paused = false;
    engine.decks.a.currentTime = 12;
    controller.attachEngine(engine);
    engine.activeDeck.loadMetadata(100);
    await settle();
    expect(store().isPlaying).toBe(false);
    expect(controller.isGateOpen).toBe(false);
    expect(engine.decks.a.playCalls + engine.decks.b.playCalls).toBe(0);
    expect(engine.schedulerRunning).toBe(false);
    expect(usage).not.toContain('track_played');

    store().setIsPlaying(true);
    await settle();
    expect(controller.isGateOpen).toBe(true);
    expect(engine.activeDeck.paused).toBe(false);
    expect(engine.schedulerRunning).toBe(true);
  });
});

describe('around the decks', () => {
  it('a start refused once is loaded again and plays, without a notice; an abort is no failure', async () => {
    const { engine, errors } = setup();
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    engine.activeDeck.failNextPlay = Object.assign(new Error('stop'), { name: 'AbortError' });
    await startPlaying(engine);
    expect(errors).toEqual([]);
    store().setIsPlaying(false);
    engine.activeDeck.failingPlays = 1;
    store().setIsPlaying(true);
    await settle();
    await settle();
    expect(engine.activeDeck.loadCalls).toBe(1);
    expect(engine.activeDeck.paused).toBe(false);
    expect(errors).toEqual([]);
    expect(store()).toMatchObject({ isPlaying: true, currentTrackIndex: 0 });
  });

  it('a track that will not play is reported with "Erreur audio" and skipped; three in a row stop the player', async () => {
    const { engine, errors } = setup({ playlist: [t1, t2, t3, t4] });
    const log = vi.spyOn(console, 'error').mockImplementation(() => {});
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    // Every start of these tracks is refused, however often the deck is loaded again.
    engine.activeDeck.failingPlays = Number.POSITIVE_INFINITY;
    await startPlaying(engine);
    await waitUntil(() => expect(errors).toEqual([`Erreur audio: ${t1.title}`]));
    expect(log).toHaveBeenCalledWith('[Player] audio error:', expect.any(Error));
    expect(store()).toMatchObject({ isPlaying: true, currentTrackIndex: 1 });

    // The next two tracks refuse too: the player stops rather than show playing over silence.
    for (const track of [t2, t3]) {
      engine.activeDeck.failingPlays = Number.POSITIVE_INFINITY;
      engine.activeDeck.loadMetadata(200);
      await waitUntil(() => expect(errors.at(-1)).toBe(`Erreur audio: ${track.title}`));
    }
    expect(errors).toHaveLength(3);
    expect(store().isPlaying).toBe(false);
    expect(store().currentTrackIndex).toBe(2);
  });

  it.each([
    ['stands still', 0, { error: 'the sound output stands still', notices: [], currentTrackIndex: 0 }],
    ['runs', 20, { error: 'audio error:', notices: [`Erreur audio: ${t1.title}`], currentTrackIndex: 1 }],
  ] as const)(
    'a start refused while the sound clock %s: the track is kept for the output, or skipped as broken',
    async (_, tickMs, expected) => {
      let clock = 1000;
      const engine = Object.assign(new FakeEngine(), { audioClockMs: () => (clock += tickMs) });
      const { errors } = setup({ engine, deps: { outputCheckMs: 5 } });
      const log = vi.spyOn(console, 'error').mockImplementation(() => {});
      vi.spyOn(console, 'warn').mockImplementation(() => {});
      engine.activeDeck.failingPlays = Number.POSITIVE_INFINITY;
      await startPlaying(engine);
      const logged = () => log.mock.calls.map((call) => call.map(String).join(' ')).join('\n');
      await waitUntil(() => expect(logged()).toContain(`[Player] ${expected.error}`));
      expect(errors).toEqual(expected.notices);
      expect(store()).toMatchObject({ isPlaying: true, currentTrackIndex: expected.currentTrackIndex });
    },
  );

  it('after the page was lost while playing, the same track resumes at its position; after a pause it stays paused', async () => {
    const modes = JSON.stringify({ mode: 'sequential', repeat: 'all' });
    for (const [before, resumes] of [
      [{ [PLAYING_SESSION_KEY]: '1', 'calmeria:session-modes': modes }, true],
      [{}, false],
    ] as const) {
      const session = memorySession(before);
      const { engine, controller } = setup({ index: 1, currentTime: 42, deps: { session: playingSession(session.storage) } });
      engine.activeDeck.loadMetadata(200);
      await settle();
      expect(store().isPlaying).toBe(resumes);
      expect(controller.isGateOpen).toBe(resumes);
      expect(engine.activeDeck.paused).toBe(!resumes);
      expect(store().currentTrack?.id).toBe(t2.id);
      // The playlist on repeat goes on repeating after the resume.
      expect(controller.getSnapshot().repeat).toBe(resumes ? 'all' : 'off');
      if (resumes) {
        expect(engine.activeDeck.currentTime).toBe(42);
        store().setIsPlaying(false);
        expect(session.map.has(PLAYING_SESSION_KEY)).toBe(false);
      }
      controller.destroy();
    }
  });

  it("measures a stall on the sound's clock when the engine has one", () => {
    const withClock = Object.assign(new FakeEngine(), { audioClockMs: () => 4321 });
    const { controller } = setup();
    expect(stallWatch?.clock).toBeUndefined();
    controller.attachEngine(withClock);
    expect(stallWatch?.clock?.()).toBe(4321);
  });

  it('a playing deck whose position stands still is loaded again at its position and started', async () => {
    const { engine, errors } = setup();
    const log = vi.spyOn(console, 'error').mockImplementation(() => {});
    await startPlaying(engine);
    const deck = engine.activeDeck;
    deck.timeUpdate(90.98);
    expect(stallWatch?.currentDeck()).toBe(deck.asElement());
    const playsBefore = deck.playCalls;
    stallWatch!.onStall(deck.asElement());
    await settle();
    // The fresh load put it back at 0; it is placed again once it knows its file.
    expect(deck.loadCalls).toBe(1);
    expect(deck.currentTime).toBe(90.98);
    expect(deck.playCalls).toBe(playsBefore + 1);
    expect(deck.paused).toBe(false);
    expect(errors).toEqual([]);
    expect(log).toHaveBeenCalledWith('[Player]', expect.stringContaining('stalled at 90.98 s'));

    // Paused by the listener, a standing position is no stall.
    store().setIsPlaying(false);
    stallWatch!.onStall(deck.asElement());
    await settle();
    expect(deck.loadCalls).toBe(1);
  });

  it('a deck that accepts play() but stays silent counts as a failure', async () => {
    const silent = new Set<unknown>();
    const { engine, errors } = setup({ deps: { confirmStart: async (deck) => !silent.has(deck) && !deck.paused } });
    vi.spyOn(console, 'error').mockImplementation(() => {});
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    silent.add(engine.activeDeck);
    await startPlaying(engine);
    await waitUntil(() => expect(errors).toEqual([`Erreur audio: ${t1.title}`]));
    // Started three times, the last two from a fresh load, before it is given up.
    expect(engine.activeDeck.loadCalls).toBe(2);
    expect(store().currentTrackIndex).toBe(1);
  });

  it('flips the play state on the tray event and applies the volume to both decks', async () => {
    const { controller, engine } = setup();
    const target = new EventTarget();
    const stop = controller.listenToTray(target);
    target.dispatchEvent(new Event('calmeria:tray-toggle-playback'));
    expect(store().isPlaying).toBe(true);
    target.dispatchEvent(new Event('calmeria:tray-toggle-playback'));
    expect(store().isPlaying).toBe(false);
    stop();
    store().setVolume(0.3);
    expect([engine.decks.a.volume, engine.decks.b.volume]).toEqual([0.3, 0.3]);
  });

  it('clamps a relative seek to the track and records it', async () => {
    const { controller, engine, usage } = setup();
    await startPlaying(engine, 100);
    engine.activeDeck.timeUpdate(95);
    controller.seekRelative(10);
    expect(engine.activeDeck.currentTime).toBe(100);
    engine.activeDeck.timeUpdate(4);
    controller.seekRelative(-10);
    expect(engine.activeDeck.currentTime).toBe(0);
    expect(usage.filter(([n]) => n === 'player_seek_relative').map(([, p]) => p)).toEqual([{ delta: 10 }, { delta: -10 }]);
  });

  describe('moves inside the desktop host load the deck afresh at the new place', () => {
    it.each([
      { how: 'the progress bar', move: (c: PlayerController) => c.seek(150) },
      { how: 'the keys', move: (c: PlayerController) => c.seekRelative(90) },
    ])('from $how while playing: shown at once, played on from there once loaded', async ({ move }) => {
      const { controller, engine } = setup({ freshLoadMoves: true });
      await startPlaying(engine);
      const deck = engine.activeDeck;
      deck.timeUpdate(60);
      const playsBefore = deck.playCalls;
      move(controller);
      expect(deck.paused).toBe(true);
      expect(deck.loadCalls).toBe(1);
      // The fresh load's own 0 never reaches the bar.
      deck.timeUpdate(0);
      expect(store().currentTime).toBe(150);
      await settle();
      deck.loadMetadata(200);
      await settle();
      expect(deck.currentTime).toBe(150);
      expect(deck.playCalls).toBe(playsBefore + 1);
      expect(deck.paused).toBe(false);
      deck.timeUpdate(150.5);
      expect(store().currentTime).toBe(150.5);
    });

    it('paused, the deck is placed and stays paused', async () => {
      const { controller, engine } = setup({ freshLoadMoves: true });
      await startPlaying(engine);
      store().setIsPlaying(false);
      const deck = engine.activeDeck;
      const playsBefore = deck.playCalls;
      controller.seek(42);
      await settle();
      deck.loadMetadata(200);
      await settle();
      expect(deck.currentTime).toBe(42);
      expect(deck.paused).toBe(true);
      expect(deck.playCalls).toBe(playsBefore);
    });

    it('quick moves in a row: each key press counts from the last place asked for, only the last move lands', async () => {
      const { controller, engine } = setup({ freshLoadMoves: true });
      await startPlaying(engine);
      const deck = engine.activeDeck;
      deck.timeUpdate(30);
      controller.seekRelative(10);
      controller.seekRelative(10);
      await settle();
      deck.loadMetadata(200);
      await settle();
      expect(deck.currentTime).toBe(50);
      expect(deck.paused).toBe(false);
    });

    it('repeat one at the end of the track starts it again from a fresh load', async () => {
      const { controller, engine } = setup({ freshLoadMoves: true });
      await startPlaying(engine);
      controller.cycleRepeat();
      controller.cycleRepeat();
      expect(controller.getSnapshot().repeat).toBe('one');
      const deck = engine.activeDeck;
      const playsBefore = deck.playCalls;
      deck.end();
      await settle();
      deck.loadMetadata(200);
      await settle();
      expect(deck.loadCalls).toBe(1);
      expect(deck.currentTime).toBe(0);
      expect(deck.playCalls).toBe(playsBefore + 1);
      expect(store().currentTrackIndex).toBe(0);
    });

    it('in a browser a move stays a seek', async () => {
      const { controller, engine } = setup();
      await startPlaying(engine);
      controller.seek(150);
      expect(engine.activeDeck.currentTime).toBe(150);
      expect(engine.activeDeck.loadCalls).toBe(0);
      expect(engine.activeDeck.paused).toBe(false);
    });
  });

  it('hands time updates to the store (duration 1 while unknown)', async () => {
    const { engine } = setup();
    engine.activeDeck.loadMetadata(Number.NaN); // a stream without a known length
    engine.activeDeck.timeUpdate(3);
    expect([store().currentTime, store().duration]).toEqual([3, 1]);
    engine.activeDeck.loadMetadata(120);
    expect(store().duration).toBe(120);
  });

  it('installs the five media-control handlers, describes the track, and removes them', async () => {
    const handlers = new Map<string, unknown>();
    const states: string[] = [];
    let metadata: Parameters<MediaControls['setMetadata']>[0] = null;
    const mediaControls: MediaControls = {
      setMetadata: (m) => (metadata = m),
      setPlaybackState: (s) => states.push(s),
      setActionHandler: (action, handler) => {
        if (action === 'seekto' && handler) throw new Error('non pris en charge');
        handlers.set(action, handler);
      },
      setPositionState: () => {},
    };
    const { controller, engine } = setup({ deps: { mediaControls } });
    const remove = controller.installMediaHandlers();
    expect([...handlers.keys()]).toEqual(['play', 'pause', 'previoustrack', 'nexttrack']);
    expect(metadata).toEqual({
      title: t1.title,
      artist: t1.artist,
      album: t1.genre,
      artwork: [
        { src: '/covers/tracks/1-96.webp', sizes: '96x96', type: 'image/webp' },
        { src: '/covers/tracks/1-256.webp', sizes: '256x256', type: 'image/webp' },
        { src: '/covers/tracks/1.webp', sizes: '300x300', type: 'image/webp' },
      ],
    });
    // The play handler waits for the gate.
    (handlers.get('play') as () => void)();
    expect(store().isPlaying).toBe(false);
    await startPlaying(engine);
    expect(states.at(-1)).toBe('playing');
    (handlers.get('nexttrack') as () => void)();
    expect(store().currentTrackIndex).toBe(1);
    expect(engine.skips).toEqual([]); // a plain advance, not a manual skip
    remove();
    expect([...handlers.values()].every((h) => h === null)).toBe(true);
  });
});
