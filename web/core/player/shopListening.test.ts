import { TRACKS } from '../tracks';
import { ShopListening } from './shopListening';

const [t1, t2] = TRACKS;
const shop = { salonId: 'salon-1', businessProfileId: 'bp-1', deviceFingerprint: 'fp' };

function setup() {
  const records: [string, Record<string, unknown>][] = [];
  let now = 1_000_000;
  const listening = new ShopListening({ track: (name, fields) => records.push([name, fields]) }, 'sess', () => now);
  return { listening, records, advance: (ms: number) => (now += ms) };
}

describe('shop listening records', () => {
  it('sends nothing while the shop is unknown', () => {
    const { listening, records } = setup();
    listening.trackPlayed(t1, 100);
    listening.playlistChanged([t1]);
    listening.endSession();
    expect(records).toEqual([]);
  });

  it('opens and closes sessions as the shop changes, with whole seconds', () => {
    const { listening, records, advance } = setup();
    listening.setShop(shop);
    advance(61_900);
    listening.setShop({ ...shop, salonId: 'salon-2' });
    expect(records.map(([n, f]) => [n, f.salonId, f.metadata])).toEqual([
      ['session_started', 'salon-1', { sessionId: 'sess' }],
      ['session_ended', 'salon-1', { sessionId: 'sess', durationTotalSec: 61 }],
      ['session_started', 'salon-2', { sessionId: 'sess' }],
    ]);
    expect(records[1][1].durationListenedSec).toBe(61);
  });

  it.each([
    [4, 's1'],
    [10, 's2'],
    [30.4, 's3'],
  ])('a skip at %f s is %s', (position, skipType) => {
    const { listening, records } = setup();
    listening.setShop(shop);
    listening.trackSkipped(t1, position, 200);
    expect(records.at(-1)).toEqual([
      'track_skipped',
      expect.objectContaining({ trackId: t1.id, isSkip: true, skipType, positionSeconds: Math.round(position), trackDurationSec: 200 }),
    ]);
  });

  it('names lists by their first track: loaded once, then switched', () => {
    const { listening, records } = setup();
    listening.setShop(shop);
    listening.playlistChanged([t1, t2]);
    listening.playlistChanged([t1]);
    listening.playlistChanged([t2]);
    expect(records.slice(1).map(([n, f]) => [n, f.metadata])).toEqual([
      ['playlist_loaded', { playlistId: t1.id, trackCount: 2 }],
      ['playlist_switched', { fromPlaylistId: t1.id, toPlaylistId: t2.id }],
    ]);
  });
});
