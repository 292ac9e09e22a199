// Unattended play: a playlist the schedule started goes on from its first track instead of stopping,
// until the end given to it, even with repeat off.
import { setBlobAddressPolicy } from '../audio/deckSource';
import { TRACKS, type Track } from '../tracks';
import { PlayerController } from './PlayerController';
import { PLAYER_DEFAULTS, usePlayerStore } from '../stores/playerStore';
import { FakeEngine, settle } from './testing/fakes';

const [t1, t2, t3, t4, t5] = TRACKS;
const store = () => usePlayerStore.getState();
const HOUR = 3_600_000;

let live: PlayerController[] = [];
let clock = 0;

/** The schedule's own start: the store's playTrack (no history), then the loop until `until`. */
async function scheduledStart(list: Track[], until: number | null) {
  setBlobAddressPolicy(() => false);
  usePlayerStore.setState({ ...PLAYER_DEFAULTS });
  clock = 10 * HOUR;
  const controller = new PlayerController({
    store: usePlayerStore,
    catalogue: TRACKS,
    history: { get: () => [], log: () => {} },
    now: () => clock,
    random: () => 0,
    sessionId: 'session-test',
  });
  live.push(controller);
  const engine = new FakeEngine();
  controller.attachEngine(engine);
  store().setPlaylist(list);
  store().playTrack(list[0], list, 0);
  if (until !== null) controller.startUnattendedLoop(until);
  engine.activeDeck.loadMetadata(120);
  await settle();
  return { controller, engine };
}

/** Moves to the last entry the way the player does after each track. */
function goToLast(controller: PlayerController) {
  while (store().currentTrackIndex < store().playlist.length - 1) controller.playNext('end');
}

afterEach(() => {
  for (const controller of live) controller.destroy();
  live = [];
});

describe('a playlist started for unattended play', () => {
  it('crossfades from its last track into its first until the end of its slot, repeat staying off', async () => {
    const { controller, engine } = await scheduledStart([t1, t2, t3], 11 * HOUR);
    goToLast(controller);
    expect(await engine.crossfade()).toBe(t1.file);
    expect(store().currentTrackIndex).toBe(0);
    expect(store().isPlaying).toBe(true);
    expect(controller.getSnapshot().repeat).toBe('off');
  });

  it('also starts over when the last track simply ends (no crossfade)', async () => {
    const { controller, engine } = await scheduledStart([t1, t2], 11 * HOUR);
    goToLast(controller);
    engine.activeDeck.end();
    expect(store().currentTrack?.id).toBe(t1.id);
    expect(store().isPlaying).toBe(true);
  });

  it('keeps the promise of a last track that began inside the slot, even when it ends after', async () => {
    const { controller, engine } = await scheduledStart([t1, t2, t3], 11 * HOUR);
    clock = 11 * HOUR - 60_000;
    goToLast(controller);
    clock = 11 * HOUR + 90_000;
    expect(await engine.crossfade()).toBe(t1.file);
    expect(store().isPlaying).toBe(true);
  });

  it.each([
    ['its slot is over when the last track begins', (c: PlayerController) => void c, 11 * HOUR + 1],
    ['the schedule is stopped', (c: PlayerController) => c.setUnattendedLoopEnd(null), 10 * HOUR],
    ['a view plays another playlist', () => store().playTrack(t4, [t4, t5], 0), 10 * HOUR],
  ])('stops after its last track as usual when %s', async (_case, act, lastTrackAt) => {
    const { controller, engine } = await scheduledStart([t1, t2, t3], 11 * HOUR);
    act(controller);
    clock = lastTrackAt;
    goToLast(controller);
    expect(engine.askNext()).toBeNull();
    engine.activeDeck.end();
    expect(store().isPlaying).toBe(false);
  });

  it('survives a track the queue inserts, and a later end moved forward', async () => {
    const { controller, engine } = await scheduledStart([t1, t2], 11 * HOUR);
    controller.addToQueue(t5);
    controller.playNext('end');
    expect(store().playlist.map((t) => t.id)).toEqual([t1.id, t5.id, t2.id]);
    controller.setUnattendedLoopEnd(12 * HOUR);
    clock = 11 * HOUR + 30_000;
    goToLast(controller);
    expect(await engine.crossfade()).toBe(t1.file);
  });

  it('does nothing without a start: repeat off still ends the list', async () => {
    const { controller, engine } = await scheduledStart([t1, t2], null);
    controller.setUnattendedLoopEnd(12 * HOUR);
    goToLast(controller);
    engine.activeDeck.end();
    expect(store().isPlaying).toBe(false);
  });
});
