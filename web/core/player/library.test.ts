import { STORAGE_KEYS } from '../storage/keys';
import { clearHistory, getHistory, logPlayed, reloadHistory } from './history';
import { getLikedTracks, reloadLikedTracks, toggleLike, LIKE_SYNC_EVENT, type LikeSyncDetail } from './likedTracks';
import { getBannedTracks, reloadBannedTracks, unbanTrack } from './bannedTracks';
import { setUsageEventSink } from '../usage/recorder';

beforeEach(() => {
  reloadHistory();
  reloadLikedTracks();
  reloadBannedTracks();
});

describe('history', () => {
  it('keeps one entry per track, newest first, and drops the oldest at the 501st distinct track', () => {
    for (let id = 1; id <= 500; id++) logPlayed(id, id);
    expect(getHistory()).toHaveLength(500);
    logPlayed(7, 1000);
    expect(getHistory()).toHaveLength(500);
    expect(getHistory()[0]).toEqual({ trackId: 7, playedAt: 1000 });
    expect(getHistory().filter((e) => e.trackId === 7)).toHaveLength(1);
    logPlayed(501, 1001);
    expect(getHistory()).toHaveLength(500);
    expect(getHistory().some((e) => e.trackId === 1)).toBe(false);
    expect(getHistory().at(-1)?.trackId).toBe(2);
    expect(JSON.parse(localStorage.getItem(STORAGE_KEYS.history)!)[0]).toEqual({ trackId: 501, playedAt: 1001 });
  });

  it('clearing empties the list and removes the key', () => {
    logPlayed(3, 1);
    clearHistory();
    expect(getHistory()).toEqual([]);
    expect(localStorage.getItem(STORAGE_KEYS.history)).toBeNull();
  });
});

describe('likes', () => {
  it('like then unlike sends like-sync add then remove, records track_liked and stores the set', () => {
    const sync: LikeSyncDetail[] = [];
    const usage: unknown[] = [];
    const stop = setUsageEventSink((name, props) => usage.push([name, props]));
    const listener = (event: Event) => sync.push((event as CustomEvent<LikeSyncDetail>).detail);
    window.addEventListener(LIKE_SYNC_EVENT, listener);
    toggleLike(4);
    expect(JSON.parse(localStorage.getItem(STORAGE_KEYS.liked)!)).toEqual([4]);
    toggleLike(4);
    window.removeEventListener(LIKE_SYNC_EVENT, listener);
    stop();
    expect(sync).toEqual([
      { trackId: 4, action: 'add' },
      { trackId: 4, action: 'remove' },
    ]);
    expect(usage).toEqual([
      ['track_liked', { trackId: 4, action: 'like' }],
      ['track_liked', { trackId: 4, action: 'unlike' }],
    ]);
    expect(getLikedTracks().has(4)).toBe(false);
  });

  it("takes another window's liked set, and ignores an unreadable one", () => {
    window.dispatchEvent(new StorageEvent('storage', { key: STORAGE_KEYS.liked, newValue: '[2,9]', storageArea: localStorage }));
    expect([...getLikedTracks()]).toEqual([2, 9]);
    window.dispatchEvent(new StorageEvent('storage', { key: STORAGE_KEYS.liked, newValue: '{oops', storageArea: localStorage }));
    expect([...getLikedTracks()]).toEqual([2, 9]);
  });
});

describe('bans', () => {
  it('lists the stored bans and removes them one by one', () => {
    localStorage.setItem(STORAGE_KEYS.banned, '[5, 6, "x", 5]');
    reloadBannedTracks();
    expect(getBannedTracks()).toEqual([5, 6]);
    unbanTrack(5);
    expect(getBannedTracks()).toEqual([6]);
    expect(localStorage.getItem(STORAGE_KEYS.banned)).toBe('[6]');
  });
});
