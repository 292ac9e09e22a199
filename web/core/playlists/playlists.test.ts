import { act, renderHook } from '@testing-library/react';
import { CURATED_PLAYLISTS, gradientForName } from '../tracks';
import { STORAGE_KEYS } from '../storage/keys';
import { setUsageEventSink } from '../usage/recorder';
import { buildAllPlaylists, useAllPlaylists } from './allPlaylists';
import { getLikedPlaylistIds, reloadLikedPlaylists, toggleLikedPlaylist } from './likedPlaylists';
import { recommendPlaylists } from './recommendPlaylists';
import {
  USER_PLAYLISTS_CHANGED_EVENT,
  getUserPlaylists,
  onUserPlaylistDeleted,
  reloadUserPlaylists,
  subscribeUserPlaylists,
  userPlaylistActions as ops,
  type UserPlaylist,
} from './userPlaylists';

function userPlaylist(id: string, trackIds: number[] = []): UserPlaylist {
  return { id, name: id, description: '', cover: null, trackIds, createdAt: 1 };
}

beforeEach(() => {
  reloadUserPlaylists();
  reloadLikedPlaylists();
});

describe('user playlists', () => {
  it('creates first in the list, without duplicate tracks, and records playlist_created', () => {
    const usage: unknown[] = [];
    const stop = setUsageEventSink((name, props) => usage.push([name, props]));
    ops.create('Ancienne');
    const created = ops.create('Matin', [3, 3, 5], 1234);
    stop();
    expect(created).toMatchObject({ name: 'Matin', description: '', cover: null, trackIds: [3, 5], createdAt: 1234 });
    expect(getUserPlaylists()[0].id).toBe(created.id);
    expect(JSON.parse(localStorage.getItem(STORAGE_KEYS.userPlaylists)!)[0].trackIds).toEqual([3, 5]);
    expect(usage[1]).toEqual(['playlist_created', { playlistId: created.id, name: 'Matin', trackCount: 2 }]);
  });

  it('edits tracks and metadata, ignoring patch fields it does not own', () => {
    const { id } = ops.create('Soir', [1]);
    ops.addTrack(id, 1);
    ops.addTrack(id, 2);
    ops.removeTrack(id, 1);
    ops.addTrack(id, 4);
    ops.reorder(id, [4, 2]);
    ops.rename(id, 'Soirée');
    ops.updateMeta(id, { description: 'calme', cover: 'https://x/c.jpg', ...({ trackIds: [9] } as object) });
    expect(getUserPlaylists()[0]).toMatchObject({ name: 'Soirée', description: 'calme', cover: 'https://x/c.jpg', trackIds: [4, 2] });
  });

  it('reorders playlists: listed ids first, unknown ids skipped, the rest in their order', () => {
    localStorage.setItem(STORAGE_KEYS.userPlaylists, JSON.stringify(['A', 'B', 'C'].map((id) => userPlaylist(id))));
    reloadUserPlaylists();
    ops.reorderPlaylists(['B', 'X']);
    expect(getUserPlaylists().map((p) => p.id)).toEqual(['B', 'A', 'C']);
  });

  it('stores and notifies even for an unknown id, and tells deletion listeners', () => {
    const told = vi.fn();
    const deleted = vi.fn();
    const off = subscribeUserPlaylists(told);
    const offDeleted = onUserPlaylistDeleted(deleted);
    localStorage.removeItem(STORAGE_KEYS.userPlaylists);
    ops.rename('inconnue', 'x');
    expect(told).toHaveBeenCalledTimes(1);
    expect(localStorage.getItem(STORAGE_KEYS.userPlaylists)).toBe('[]');
    const { id } = ops.create('Temp');
    ops.delete(id);
    expect(deleted).toHaveBeenCalledWith(id);
    off();
    offDeleted();
  });

  it('reads the list again on the change event and on another window’s write; a non-list is empty', () => {
    localStorage.setItem(STORAGE_KEYS.userPlaylists, JSON.stringify([userPlaylist('W')]));
    window.dispatchEvent(new Event(USER_PLAYLISTS_CHANGED_EVENT));
    expect(getUserPlaylists().map((p) => p.id)).toEqual(['W']);
    localStorage.setItem(STORAGE_KEYS.userPlaylists, '{"a":1}');
    window.dispatchEvent(new StorageEvent('storage', { key: STORAGE_KEYS.userPlaylists, newValue: '{"a":1}', storageArea: localStorage }));
    expect(getUserPlaylists()).toEqual([]);
  });

  it('logs a failed write and keeps the change in memory', () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('plein', 'QuotaExceededError');
    });
    const created = ops.create('Pleine');
    expect(getUserPlaylists()[0].id).toBe(created.id);
    expect(error).toHaveBeenCalledWith('[useUserPlaylists] persist failed:', expect.any(DOMException));
  });
});

describe('liked playlists', () => {
  it('toggles with its source and events', () => {
    const usage: unknown[] = [];
    const stop = setUsageEventSink((name, props) => usage.push([name, props]));
    toggleLikedPlaylist('movement', 'playlist-view');
    toggleLikedPlaylist('movement');
    stop();
    expect(usage).toEqual([
      ['playlist_liked', { playlistId: 'movement', source: 'playlist-view' }],
      ['playlist_unliked', { playlistId: 'movement', source: 'unknown' }],
    ]);
    expect(getLikedPlaylistIds().size).toBe(0);
    expect(localStorage.getItem(STORAGE_KEYS.likedPlaylists)).toBe('[]');
  });
});

describe('all playlists', () => {
  const curated = CURATED_PLAYLISTS[0];

  it('lists the catalogue in order, then user playlists with the name gradient and no cover', () => {
    const mine = { ...userPlaylist('mine', [1, 2]), cover: 'https://x/c.jpg' };
    const all = buildAllPlaylists([mine], new Set());
    expect(all.catalog).toHaveLength(36);
    expect(all.all.map((p) => p.id)).toEqual([...CURATED_PLAYLISTS.map((p) => p.id), 'mine']);
    expect(all.user[0]).toEqual({
      id: 'mine',
      name: 'mine',
      origin: 'user',
      color: gradientForName('mine'),
      trackIds: [1, 2],
      createdAt: 1,
    });
    expect(all.catalog[0]).toMatchObject({ id: curated.id, origin: 'catalog', isDefault: true, icon: curated.icon });
  });

  it.each([
    { name: 'a liked curated playlist resolves to its liked copy', liked: [curated.id], user: [], origin: 'liked', likedCount: 1 },
    { name: 'a liked id that names a user playlist adds nothing to liked', liked: ['u1'], user: ['u1'], origin: 'catalog', likedCount: 0 },
    { name: 'a liked id naming no playlist changes nothing', liked: ['nulle-part'], user: [], origin: 'catalog', likedCount: 0 },
    { name: 'a shared id resolves to the user item', liked: [], user: [curated.id], origin: 'user', likedCount: 0 },
    {
      name: 'a shared id that is liked resolves to the liked copy',
      liked: [curated.id],
      user: [curated.id],
      origin: 'liked',
      likedCount: 1,
    },
  ])('$name', ({ liked, user, origin, likedCount }) => {
    const all = buildAllPlaylists(
      user.map((id) => userPlaylist(id)),
      new Set(liked),
    );
    expect(all.liked).toHaveLength(likedCount);
    expect(all.byId.get(curated.id)?.origin).toBe(origin);
    expect(all.catalog[0].origin).toBe('catalog');
  });

  it('recomputes when the user playlists or liked set change, and only then', () => {
    const { result, rerender } = renderHook(() => useAllPlaylists());
    const first = result.current;
    rerender();
    expect(result.current).toBe(first);
    act(() => toggleLikedPlaylist(curated.id));
    expect(result.current).not.toBe(first);
    expect(result.current.liked.map((p) => p.id)).toEqual([curated.id]);
  });
});

describe('recommendations', () => {
  it.each([
    { type: null, liked: [], user: [], expected: [] },
    { type: 'office', liked: [], user: [], expected: [] },
    { type: 'gym', liked: ['movement'], user: [], expected: ['cocktail-time'] },
    { type: 'restaurant', liked: [], user: ['morning-coffee'], expected: ['soir-elegance', 'cocktail-time', 'zen-wellness'] },
  ])('for $type', ({ type, liked, user, expected }) => {
    expect(
      recommendPlaylists(
        type,
        liked,
        user.map((id) => ({ id })),
      ).map((p) => p.id),
    ).toEqual(expected);
  });
});
