// A shop's whole day once the composer has filled its disk: ten hours of unattended play, crossfade after
// crossfade, in smart mode and in a curated playlist on repeat, hear no track twice.
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { setBlobAddressPolicy } from '../audio/deckSource';
import { applyComposerListing, resetComposedCatalogue } from '../composed/composedCatalogue';
import { isComposedTrack } from '../composed/composedTrack';
import { withCompositions } from '../composed/playlistCompositions';
import { steadyStateTracks } from '../composed/testing/composedFixtures';
import { currentDaypart } from '../smartPlay';
import type { HistoryEntry } from '../storage/keys';
import { PLAYER_DEFAULTS, usePlayerStore } from '../stores/playerStore';
import { CURATED_PLAYLISTS, TRACKS, allTracks, getCuratedPlaylistById, tracksForIds, type Track } from '../tracks';
import { withPlayed } from './history';
import { PlayerController } from './PlayerController';
import { FakeEngine, settle } from './testing/fakes';

const HOUR = 3_600_000;
const DAY_START = new Date(2025, 5, 12, 9, 0, 0).getTime();
const store = () => usePlayerStore.getState();

let controller: PlayerController | null = null;

beforeEach(() => {
  setBlobAddressPolicy(() => false);
  usePlayerStore.setState({ ...PLAYER_DEFAULTS });
  // About 2 GB of compositions: forty-five of each of the eleven styles.
  applyComposerListing({ enabled: true, state: 'waiting', tracks: steadyStateTracks(45) });
});

afterEach(() => {
  controller?.destroy();
  controller = null;
  resetComposedCatalogue();
});

/**
 * Starts `list` at its first track the way a click does (history logged), then lets every track play to
 * its end and crossfade into the next until ten hours have passed. Returns the tracks heard, in order.
 */
async function playTenHours(list: Track[], setUp: (controller: PlayerController) => void): Promise<Track[]> {
  let clock = DAY_START;
  let history: readonly HistoryEntry[] = [];
  let seed = 7;
  controller = new PlayerController({
    store: usePlayerStore,
    catalogue: allTracks,
    history: { get: () => history, log: (trackId, playedAt) => (history = withPlayed(history, trackId, playedAt)) },
    businessType: () => 'restaurant',
    daypart: () => currentDaypart(new Date(clock)),
    now: () => clock,
    random: () => {
      seed = (Math.imul(seed, 1_103_515_245) + 12_345) >>> 0;
      return seed / 2 ** 32;
    },
    sessionId: 'session-day',
  });
  const engine = new FakeEngine();
  controller.attachEngine(engine);
  setUp(controller);
  store().playTrack(list[0], list, 0);
  controller.logHistory(list[0].id);
  engine.activeDeck.loadMetadata(list[0].duration);
  await settle();

  const heard: Track[] = [];
  while (clock < DAY_START + 10 * HOUR) {
    const current = store().currentTrack!;
    heard.push(current);
    clock += current.duration * 1000;
    const file = await engine.crossfade();
    expect(file, `nothing to play after ${heard.length} tracks`).not.toBeNull();
    await settle();
    expect(store().currentTrack?.file).toBe(file);
  }
  return heard;
}

function repeated(tracks: readonly Track[]): string[] {
  const seen = new Set<number>();
  const twice: string[] = [];
  for (const track of tracks) {
    if (seen.has(track.id)) twice.push(track.title);
    seen.add(track.id);
  }
  return twice;
}

const hours = (tracks: readonly Track[]) => tracks.reduce((sum, track) => sum + track.duration, 0) / 3600;

describe('a ten-hour day at steady state', () => {
  it('in smart mode, picks among the compositions and plays no track twice', async () => {
    const heard = await playTenHours(tracksForIds([2, 7]), (c) => {
      c.cycleMode();
      c.cycleMode();
      expect(c.getSnapshot().mode).toBe('smart');
    });
    expect(hours(heard)).toBeGreaterThanOrEqual(10 - 0.1);
    expect(heard.filter(isComposedTrack).length).toBeGreaterThan(heard.length - TRACKS.length);
    expect(repeated(heard)).toEqual([]);
  });

  const composed = () => allTracks().filter(isComposedTrack);

  it.each(['morning-coffee', 'soir-elegance', 'movement', 'cafe-coworking', 'bar-happy-hour'])(
    'the curated playlist %s on repeat plays its own tracks, its compositions, then others, and none twice',
    async (id) => {
      const playlist = CURATED_PLAYLISTS.find((p) => p.id === id)!;
      const list = withCompositions(tracksForIds(playlist.trackIds), playlist, composed());
      // The compositions that fit it alone do not last the day: the list has to go on without starting over.
      expect(hours(list)).toBeLessThan(10);
      const heard = await playTenHours(list, (c) => {
        c.cycleRepeat();
        expect(c.getSnapshot().repeat).toBe('all');
      });
      expect(heard.slice(0, list.length)).toEqual(list);
      expect(heard.slice(list.length).every(isComposedTrack)).toBe(true);
      expect(repeated(heard)).toEqual([]);
    },
  );

  it('a list of catalogue tracks on repeat still starts over after its last one', async () => {
    const list = tracksForIds(getCuratedPlaylistById('zen-wellness')!.trackIds);
    const heard = await playTenHours(list, (c) => c.cycleRepeat());
    expect(heard.slice(0, 2 * list.length).map((t) => t.id)).toEqual([...list, ...list].map((t) => t.id));
  });
});
