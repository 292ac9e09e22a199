import { describe, expect, it } from 'vitest';
import { composedId } from '../../core/composed/testing/composedFixtures';
import { namesComposedTrack, serviceTrackIds } from './localTracks';

const mine = composedId(4, 77);

describe('what names a composed track', () => {
  it.each([
    { name: 'a like', value: { trackId: mine, action: 'add' }, names: true },
    { name: 'a usage event in snake case', value: { track_id: mine, source: 'autoplay' }, names: true },
    {
      name: 'a listening record naming the list by its first track',
      value: { metadata: { playlistId: mine, trackCount: 3 } },
      names: true,
    },
    { name: 'a history', value: { historyTrackIds: [3, mine] }, names: true },
    { name: 'a catalogue track', value: { trackId: 4, metadata: { playlistId: 2 } }, names: false },
    { name: 'a timestamp that is no track', value: { playedAt: mine, positionSeconds: 12 }, names: false },
    { name: 'nothing', value: undefined, names: false },
  ])('$name: $names', ({ value, names }) => {
    expect(namesComposedTrack(value)).toBe(names);
  });

  it('leaves the service only the catalogue ids', () => {
    expect(serviceTrackIds([1, mine, 11])).toEqual([1, 11]);
  });
});
