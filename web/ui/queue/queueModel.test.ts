import { TRACKS } from '../../core/tracks';
import { jumpIntoQueue, queueEntryIds, queueSubtitle, reorderQueue, upcomingTracks } from './queueModel';

const [a, b, c, d, e] = TRACKS;
const ids = (tracks: readonly { id: number }[] | null) => tracks?.map((t) => t.id) ?? null;

/** A list of `n` distinct tracks built from the catalogue's rows. */
function longList(n: number) {
  return Array.from({ length: n }, (_, i) => ({ ...TRACKS[i % TRACKS.length], id: 1000 + i, title: `Piste ${i}` }));
}

describe('queueSubtitle', () => {
  it.each([
    [0, 'Aucun morceau en attente'],
    [1, '1 morceau à venir'],
    [2, '2 morceaux à venir'],
    [3, '3 morceaux à venir'],
  ])('%i queued → %s', (count, text) => {
    expect(queueSubtitle(count)).toBe(text);
  });
});

describe('upcomingTracks', () => {
  it('shows only the next 30 of a 50-track list played from its start', () => {
    const list = longList(50);
    expect(ids(upcomingTracks(list, 0))).toEqual(ids(list.slice(1, 31)));
  });

  it.each([
    ['the last entry', [a, b, c, d, e], 4, []],
    ['the one before last', [a, b, c, d, e], 3, [e.id]],
    ['the start of an empty list', [], 0, []],
  ])('after %s', (_label, list, index, expected) => {
    expect(ids(upcomingTracks(list, index))).toEqual(expected);
  });
});

describe('jumpIntoQueue', () => {
  it('playing the third of five keeps the fourth and fifth queued and drops the first two', () => {
    const jump = jumpIntoQueue([a, b, c, d, e], 2);
    expect(ids(jump.list)).toEqual([c.id, d.id, e.id]);
    expect(ids(jump.queue)).toEqual([d.id, e.id]);
  });

  it('playing the last entry leaves nothing queued', () => {
    expect(ids(jumpIntoQueue([a, b], 1).queue)).toEqual([]);
  });
});

describe('reorderQueue', () => {
  const queue = [a, b, c, d];
  const [ia, ib, , id] = queueEntryIds(queue);

  it.each([
    ['outside the list', ia, null, null],
    ['on itself', ib, ib, null],
    ['over an entry that is no longer there', ia, '999:0', null],
    ['first over the last', ia, id, [b.id, c.id, d.id, a.id]],
    ['last over the first', id, ia, [d.id, a.id, b.id, c.id]],
    ['second over the first', ib, ia, [b.id, a.id, c.id, d.id]],
  ])('a drop %s', (_label, active, over, expected) => {
    expect(ids(reorderQueue(queue, active, over))).toEqual(expected);
  });

  it('tells apart two entries of the same track', () => {
    const twice = [a, b, a];
    const entryIds = queueEntryIds(twice);
    expect(new Set(entryIds).size).toBe(3);
    // The second copy of `a` moves to the front; the first copy stays behind `a`'s new place.
    expect(ids(reorderQueue(twice, entryIds[2], entryIds[0]))).toEqual([a.id, a.id, b.id]);
    expect(ids(reorderQueue(twice, entryIds[0], entryIds[1]))).toEqual([b.id, a.id, a.id]);
  });
});
