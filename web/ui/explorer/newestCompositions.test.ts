import { describe, expect, it } from 'vitest';
import { toComposedTrack } from '../../core/composed/composedTrack';
import { hostComposedTrack } from '../../core/composed/testing/composedFixtures';
import { TRACKS } from '../../core/tracks';
import { latestAdded, newestTracks } from './catalogueFilters';

// Ids say nothing of age: a style's index weighs more than a seed.
const first = toComposedTrack(hostComposedTrack(10, 1, { composed_at: 1_000 }))!;
const second = toComposedTrack(hostComposedTrack(0, 2, { composed_at: 2_000 }))!;
const third = toComposedTrack(hostComposedTrack(5, 3, { composed_at: 3_000 }))!;
const all = [...TRACKS, first, second, third];
const ids = (tracks: readonly { id: number }[]) => tracks.map((t) => t.id);

describe('newest first, with compositions', () => {
  it.each([
    {
      name: '"Nouveautés IA": the last composed first, then the catalogue by highest id',
      list: () => newestTracks(all, 5),
      want: [third.id, second.id, first.id, 11, 10],
    },
    {
      name: '"Derniers morceaux ajoutés": the last composed first, then the catalogue in its order',
      list: () => latestAdded(all, 5),
      want: [third.id, second.id, first.id, 1, 2],
    },
    { name: 'without compositions, the catalogue in its order', list: () => latestAdded(TRACKS, 8), want: [1, 2, 3, 4, 5, 6, 7, 8] },
  ])('$name', ({ list, want }) => {
    expect(ids(list())).toEqual(want);
  });
});
