import type { UserPlaylist } from '../../core/playlists/userPlaylists';
import type { OpenedPlaylist } from '../../core/stores/uiStore';
import { getCuratedPlaylistById, getTrackById, type Track } from '../../core/tracks';
import { resolveShownPlaylist, summaryLine, tracksOf } from './shownPlaylist';

const own: UserPlaylist = { id: 'pl-1', name: 'Ma sélection', description: '', cover: null, trackIds: [4, 999, 2], createdAt: 1 };
const generated = [getTrackById(7), getTrackById(3)] as Track[];
const fromHome: OpenedPlaylist = { id: 'daily-mix', name: 'Votre mix', dynamicTracks: generated };

describe('the shown playlist', () => {
  it.each([
    ['a user playlist, live', 'pl-1', [own], null, { source: 'user', name: 'Ma sélection', isUserPlaylist: true }],
    [
      'the user playlist even when the current one has its id',
      'pl-1',
      [own],
      { id: 'pl-1', name: 'Ancien nom' },
      { source: 'user', name: 'Ma sélection' },
    ],
    ['the current playlist with a generated list', 'daily-mix', [], fromHome, { source: 'current', name: 'Votre mix', isDefault: false }],
    ['the curated playlist', 'movement', [own], fromHome, { source: 'curated', name: 'Movement', isDefault: true, isUserPlaylist: false }],
  ])('%s', (_label, id, users, current, expected) => {
    expect(resolveShownPlaylist(id, users, current as OpenedPlaylist | null)).toMatchObject(expected);
  });

  it.each([
    ['an unknown id', 'nope'],
    ['no id', undefined],
    ['an empty id', ''],
  ])('%s resolves to nothing', (_label, id) => {
    expect(resolveShownPlaylist(id, [own], fromHome)).toBeNull();
  });

  it('plays the generated list when there is one, else the known ids in their order', () => {
    expect(tracksOf(resolveShownPlaylist('daily-mix', [], fromHome)!).map((t) => t.id)).toEqual([7, 3]);
    expect(tracksOf(resolveShownPlaylist('pl-1', [own], null)!).map((t) => t.id)).toEqual([4, 2]);
    const empty = { ...fromHome, dynamicTracks: [], trackIds: [5] };
    expect(tracksOf(resolveShownPlaylist('daily-mix', [], empty)!).map((t) => t.id)).toEqual([5]);
  });

  it('takes a plain colour for the header and leaves gradients of listings to the accent', () => {
    expect(resolveShownPlaylist('movement', [], null)!.color).toBe(getCuratedPlaylistById('movement')!.color);
    const listing = { id: 'x', name: 'X', color: 'linear-gradient(135deg, #111 0%, #222 100%)' };
    expect(resolveShownPlaylist('x', [], listing)!.color).toBeNull();
  });

  it('sums the durations in whole minutes', () => {
    const tracks = [getTrackById(11), getTrackById(1), getTrackById(2)] as Track[];
    // 210 + 90 + 90 = 390 s
    expect(summaryLine(tracks)).toBe('3 morceaux · 6 min');
    expect(summaryLine([])).toBe('0 morceaux · 0 min');
  });
});
