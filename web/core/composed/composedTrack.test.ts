import { describe, expect, it } from 'vitest';
import { getTrackById } from '../tracks';
import { COMPOSED_ID_BASE, NEW_COMPOSITION_MS, isComposedId, isNewComposition, toComposedTrack, toComposedTracks } from './composedTrack';
import { composedId, hostComposedTrack } from './testing/composedFixtures';

describe('composed ids', () => {
  it.each([
    { id: 1, composed: false },
    { id: 11, composed: false },
    { id: COMPOSED_ID_BASE, composed: false },
    { id: composedId(0, 1), composed: true },
    { id: composedId(10, 9_999_999_999), composed: true },
    { id: composedId(11, 1), composed: false },
    { id: composedId(3, 0), composed: false },
    { id: composedId(2, 5) + 0.5, composed: false },
    { id: '1000000000001', composed: false },
  ])('$id is composed: $composed', ({ id, composed }) => {
    expect(isComposedId(id)).toBe(composed);
  });
});

describe('a host track becomes a page track', () => {
  it('keeps its metadata, its real duration and its file, and has no cover picture', () => {
    const host = hostComposedTrack(2, 42, { duration: 187.36, bpm: 104, composed_at: 1_750_000_000_000 });
    const track = toComposedTrack(host)!;
    expect(track).toMatchObject({
      id: composedId(2, 42),
      title: host.title,
      artist: 'Calmeria AI',
      genre: 'bossa-nova',
      subgenre: 'Bossa Nova',
      bpm: 104,
      duration: 187.36,
      file: `/composed/${composedId(2, 42)}.mp3`,
      cover: '',
      composedAt: 1_750_000_000_000,
      style: 'bossa_nova',
    });
  });

  it.each([
    { name: 'a catalogue id', patch: { id: 7 } },
    { name: 'a file elsewhere', patch: { file: '/audio/jazz_cafe.mp3' } },
    { name: "another track's file", patch: { file: `/composed/${composedId(1, 1)}.mp3` } },
    { name: 'no title', patch: { title: '  ' } },
    { name: 'a genre the page does not know', patch: { genre: 'polka' } },
    { name: 'no duration', patch: { duration: 0 } },
  ])('is refused with $name', ({ patch }) => {
    expect(toComposedTrack(hostComposedTrack(0, 3, patch))).toBeNull();
  });

  it('a listing keeps its order and drops duplicates and garbage', () => {
    const a = hostComposedTrack(0, 1);
    const b = hostComposedTrack(4, 2);
    const tracks = toComposedTracks([a, null, 'x', b, { ...a, title: 'Autre' }, hostComposedTrack(1, 1, { genre: 'all' })]);
    expect(tracks.map((t) => t.id)).toEqual([a.id, b.id]);
    expect(toComposedTracks({ tracks: [a] })).toEqual([]);
  });

  it('the catalogue lookups are untouched by the conversion alone', () => {
    toComposedTrack(hostComposedTrack(0, 1));
    expect(getTrackById(composedId(0, 1))).toBeUndefined();
  });
});

describe('the "new" mark', () => {
  const composedAt = 1_750_000_000_000;
  const track = toComposedTrack(hostComposedTrack(5, 8, { composed_at: composedAt }))!;
  it.each([
    { name: 'just composed', now: composedAt, fresh: true },
    { name: 'a minute before the day is out', now: composedAt + NEW_COMPOSITION_MS - 60_000, fresh: true },
    { name: 'exactly a day later', now: composedAt + NEW_COMPOSITION_MS, fresh: false },
    { name: 'two days later', now: composedAt + 2 * NEW_COMPOSITION_MS, fresh: false },
    { name: 'a clock set before the composition', now: composedAt - 1000, fresh: false },
  ])('$name: $fresh', ({ now, fresh }) => {
    expect(isNewComposition(track, now)).toBe(fresh);
  });

  it('never marks a catalogue track', () => {
    expect(isNewComposition(getTrackById(1)!, Date.now())).toBe(false);
  });
});
