import { buildMoodArc } from '../../core/smartPlay';
import { TRACKS, tracksForIds } from '../../core/tracks';
import { planPlayback, shuffled } from './playOrders';

const five = tracksForIds([1, 3, 5, 7, 11]);
const noon = new Date(2026, 5, 1, 12, 0);

describe('play orders', () => {
  it('plays the list as it is in sequential order', () => {
    const plan = planPlayback('sequential', five, { playlistId: 'cafe-matin', businessType: 'bar' });
    expect(plan?.list).toEqual(five);
    expect(plan?.event).toEqual({ name: 'playlist_played', properties: { playlistId: 'cafe-matin', mode: 'sequential' } });
  });

  it('plays a shuffled copy and leaves the list alone', () => {
    const before = [...five];
    // Always drawing 0 rotates the list: each position swaps with the first.
    const plan = planPlayback('shuffle', five, { playlistId: 'p', businessType: null, random: () => 0 });
    expect(five).toEqual(before);
    expect(plan?.list.map((t) => t.id)).toEqual([3, 5, 7, 11, 1]);
    expect(plan?.event.properties).toEqual({ playlistId: 'p', mode: 'shuffle' });
  });

  it('shuffles into a permutation', () => {
    const values = [0.9, 0.1, 0.5, 0.3];
    let i = 0;
    const result = shuffled(five, () => values[i++ % values.length]);
    expect([...result].sort((a, b) => a.id - b.id)).toEqual([...five].sort((a, b) => a.id - b.id));
  });

  it.each(['sequential', 'shuffle'] as const)('plays nothing in %s order when the list is empty', (order) => {
    expect(planPlayback(order, [], { playlistId: 'p', businessType: 'cafe' })).toBeNull();
  });

  it.each([
    ["the shop's type", 'gym', 'gym'],
    ['café when the shop has none', undefined, 'cafe'],
  ])('smart order plays the mood arc of the whole catalogue for %s, even for an empty playlist', (_label, businessType, expectedType) => {
    const plan = planPlayback('smart', [], { playlistId: 'p', businessType, now: noon });
    const arc = buildMoodArc(TRACKS, expectedType, 4, noon);
    expect(plan?.list).toEqual(arc);
    expect(plan?.list.length).toBe(TRACKS.length);
    expect(plan?.event).toEqual({
      name: 'smart_shuffle_used',
      properties: { playlistLength: arc.length, variant: 'mood_arc', businessType: expectedType },
    });
  });

  it('smart order with an empty catalogue plays nothing', () => {
    expect(planPlayback('smart', five, { playlistId: 'p', businessType: 'cafe', catalogue: [] })).toBeNull();
  });
});
