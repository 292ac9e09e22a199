import { generatePlaylist } from '../../core/smartPlay';
import type { HistoryEntry } from '../../core/storage/keys';
import { tracksForIds, getCuratedPlaylistById } from '../../core/tracks';
import { playlistsHeading } from './businessCards';
import { greetingFor, momentStyleFor } from './greeting';
import { homePlaylists, resumePlaylists, tracksToPlay } from './homePlaylists';
import { shelfPlaylists } from './shelfPlaylists';
import { msToNextHour } from './useHourlyClock';

const at = (hours: number, minutes = 0) => new Date(2026, 2, 10, hours, minutes);
const played = (...trackIds: number[]): HistoryEntry[] => trackIds.map((trackId, i) => ({ trackId, playedAt: 1_000_000 - i }));
const ids = (list: readonly { id: string }[]) => list.map((p) => p.id);

describe('greeting by the local clock', () => {
  it.each([
    [0, 0, 'Bonjour', 'deep house'],
    [5, 59, 'Bonjour', 'deep house'],
    [6, 0, 'Bonjour', 'jazz calme'],
    [11, 0, 'Bonjour', 'bossa nova'],
    [11, 59, 'Bonjour', 'bossa nova'],
    [12, 0, 'Bon après-midi', 'bossa nova'],
    [14, 0, 'Bon après-midi', 'chill détendu'],
    [17, 59, 'Bon après-midi', 'chill détendu'],
    [18, 0, 'Bonsoir', 'lounge feutré'],
    [21, 0, 'Bonsoir', 'deep house'],
  ])('%i:%i greets with "%s" and suggests %s', (hours, minutes, greeting, style) => {
    expect(greetingFor(at(hours, minutes))).toBe(greeting);
    expect(momentStyleFor(at(hours, minutes))).toBe(style);
  });

  it('wakes at the next full hour', () => {
    expect(msToNextHour(at(11, 59))).toBe(60_000);
    expect(msToNextHour(new Date(2026, 2, 10, 17, 0, 0, 1))).toBe(3_600_000 - 1);
  });
});

describe('resume listening', () => {
  it.each([
    [
      'an empty history, no card',
      played(),
      null,
      ['morning-coffee', 'soir-elegance', 'zen-wellness', 'modern-days', 'cocktail-time', 'movement'],
    ],
    [
      'an empty history, gym',
      played(),
      'gym',
      ['movement', 'cocktail-time', 'morning-coffee', 'soir-elegance', 'zen-wellness', 'modern-days'],
    ],
    // 8 and 9 together are in five playlists (count 2, catalogue order), 9 alone first in cocktail-time.
    [
      'plays of 8 and 9',
      played(8, 9),
      null,
      ['movement', 'bar-happy-hour', 'salon-energique', 'gym-cardio', 'gym-musculation', 'cocktail-time'],
    ],
    // Five playlists hold track 8; the sixth comes from the spa list, not from the catalogue.
    [
      'a play of 8, spa',
      played(8),
      'spa',
      ['movement', 'bar-happy-hour', 'salon-energique', 'gym-cardio', 'gym-musculation', 'zen-wellness'],
    ],
    // Counts come before catalogue order: the five playlists holding both 3 and 10 precede morning-coffee (3 only).
    [
      'plays of 3 and 10',
      played(3, 10),
      null,
      ['resto-aperitif', 'bar-happy-hour', 'boutique-concept-store', 'hotel-rooftop-pool', 'office-creativity', 'morning-coffee'],
    ],
  ] as const)('with %s', (_case, history, card, expected) => {
    expect(ids(resumePlaylists(history, card))).toEqual(expected);
  });

  it('ignores history entries of tracks no playlist holds', () => {
    expect(ids(resumePlaylists(played(999), null))).toEqual(ids(resumePlaylists([], null)));
  });
});

describe('the page playlists', () => {
  it('lists the business list in its order, or every curated playlist', () => {
    expect(ids(homePlaylists('hotel', 'evening'))).toEqual(['soir-elegance', 'morning-coffee', 'modern-days', 'zen-wellness']);
    expect(homePlaylists(null, 'morning')).toHaveLength(36);
    expect(playlistsHeading('hotel')).toBe('Playlists pour votre hôtel');
    expect(playlistsHeading('cafe')).toBe('Playlists pour votre café & boulangerie');
    expect(playlistsHeading(null)).toBe('Toutes les playlists');
  });

  it('orders each playlist for the business and the daypart, 30 tracks at most', () => {
    const [soir] = homePlaylists('restaurant', 'evening');
    expect(soir.id).toBe('soir-elegance');
    const own = tracksForIds(getCuratedPlaylistById('soir-elegance')!.trackIds);
    expect(soir.dynamicTracks).toEqual(generatePlaylist(own, { businessType: 'restaurant', timeOfDay: 'evening', maxTracks: 30 }));
    // Restaurant rules keep only the lounge and chill tracks at energy ≤ 50 and bpm ≤ 110.
    expect(soir.dynamicTracks.map((t) => t.id).sort()).toEqual([2, 5, 7]);
  });

  it("plays the playlist's own tracks when the generator keeps none", () => {
    // Movement (8, 9, 10) has nothing a spa accepts.
    const movement = homePlaylists(null, 'morning').find((p) => p.id === 'movement')!;
    const forSpa = { ...movement, dynamicTracks: generatePlaylist(tracksForIds(movement.trackIds), { businessType: 'spa' }) };
    expect(forSpa.dynamicTracks).toEqual([]);
    expect(tracksToPlay(forSpa).map((t) => t.id)).toEqual([8, 9, 10]);
    expect(tracksToPlay(movement)).toBe(movement.dynamicTracks);
  });
});

describe('shelf answers', () => {
  const good = {
    id: 'mfy-1',
    name: 'Signature',
    coverUrl: 'https://img.test/a.jpg',
    coverStrategy: 'pexels',
    coverAttribution: 'Photo: A',
    trackCount: 12,
    isWildCard: true,
  };

  it('keeps the usable items with their fields', () => {
    expect(shelfPlaylists({ playlists: [good, { id: 7, name: 'Sans compte' }] })).toEqual([
      { ...good },
      { id: '7', name: 'Sans compte', coverUrl: null, coverStrategy: null, coverAttribution: null, trackCount: null, isWildCard: false },
    ]);
  });

  it.each([
    ['nothing', undefined],
    ['a text', 'playlists'],
    ['no list', { playlists: 'nope' }],
    ['an empty list', { playlists: [] }],
    ['items without id or name', { playlists: [null, 3, { name: 'x' }, { id: 'y' }, { id: 'z', name: '   ' }] }],
  ])('gives no item for %s', (_case, answer) => {
    expect(shelfPlaylists(answer)).toEqual([]);
  });

  it('drops a repeated id and a count that is not a whole number', () => {
    const items = shelfPlaylists({ playlists: [{ ...good, trackCount: '12' }, good, { ...good, id: 'b', trackCount: -1 }] });
    expect(items.map((i) => [i.id, i.trackCount])).toEqual([
      ['mfy-1', null],
      ['b', null],
    ]);
  });
});
