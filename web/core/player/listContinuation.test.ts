import { describe, expect, it } from 'vitest';
import { toComposedTrack } from '../composed/composedTrack';
import { hostComposedTrack } from '../composed/testing/composedFixtures';
import { TRACKS, type Track } from '../tracks';
import { continueList } from './listContinuation';
import { chooseNext, previewNext, type NextTrackContext } from './nextTrack';

const composed = (styleIndex: number, seed: number) => toComposedTrack(hostComposedTrack(styleIndex, seed))!;
const [t1, t2] = TRACKS;
const jazzA = composed(0, 1);
const jazzB = composed(0, 2);
const edm = composed(7, 1);

function continuation(playlist: Track[], catalogue: readonly Track[]) {
  return continueList({
    current: playlist.at(-1)!,
    playlist,
    history: [],
    catalogue,
    businessType: 'restaurant',
    daypart: 'lunch',
    now: 0,
  });
}

describe('a list on repeat at its end', () => {
  it.each([
    { name: 'a list of catalogue tracks starts over', playlist: [t1, t2], catalogue: [...TRACKS, jazzB], next: null },
    {
      name: 'a list holding a composition goes on with one of its genre',
      playlist: [t1, jazzA],
      catalogue: [...TRACKS, jazzA, edm, jazzB],
      next: jazzB,
    },
    {
      name: 'another genre when its own are all in it',
      playlist: [t1, jazzA, jazzB],
      catalogue: [...TRACKS, jazzA, jazzB, edm],
      next: edm,
    },
    {
      name: 'it starts over once every composition is in it',
      playlist: [jazzA, jazzB, edm],
      catalogue: [...TRACKS, jazzA, jazzB, edm],
      next: null,
    },
  ])('$name', ({ playlist, catalogue, next }) => {
    expect(continuation(playlist, catalogue)?.id ?? null).toBe(next?.id ?? null);
  });
});

describe('the advance at the end of a list on repeat', () => {
  const playlist = [t1, jazzA];
  const ctx = (next: Track | null): NextTrackContext => ({
    playlist,
    index: 1,
    queue: [],
    mode: 'sequential',
    repeat: 'all',
    serverPick: null,
    localPick: () => null,
    continuation: () => next,
  });
  const random = () => 0;

  it('previews and appends the continuation', () => {
    expect(previewNext(ctx(jazzB))).toBe(jazzB);
    expect(chooseNext(ctx(jazzB), { random })).toMatchObject({ kind: 'append', track: jazzB, index: 2, playlist: [t1, jazzA, jazzB] });
  });

  it('after a crossfade, follows what the deck plays: a track from outside is appended, the first entry is gone back to', () => {
    expect(chooseNext(ctx(null), { random, crossfadeTrack: jazzB })).toMatchObject({ kind: 'append', track: jazzB });
    expect(chooseNext(ctx(jazzB), { random, crossfadeTrack: t1 })).toEqual({ kind: 'index', track: t1, index: 0 });
  });

  it('without a continuation starts over', () => {
    expect(previewNext(ctx(null))).toBe(t1);
    expect(chooseNext(ctx(null), { random })).toEqual({ kind: 'index', track: t1, index: 0 });
  });
});
