import { useBusinessProfile } from '../../core/business/businessProfile';
import { getLikedPlaylistIds, reloadLikedPlaylists } from '../../core/playlists/likedPlaylists';
import { getUserPlaylists, reloadUserPlaylists } from '../../core/playlists/userPlaylists';
import { createLocalProcedures } from './localProcedures';
import { createRpcClient } from './rpcClient';

const NOW = new Date(2026, 4, 11, 10, 0);
const network = vi.fn(() => Promise.reject(new Error('no request may be made')));

function offlineClient() {
  return createRpcClient({ origin: null, local: createLocalProcedures({ now: () => NOW }) });
}

beforeEach(() => {
  vi.stubGlobal('fetch', network);
  reloadLikedPlaylists();
  reloadUserPlaylists();
});

afterEach(() => {
  vi.unstubAllGlobals();
  useBusinessProfile.getState().reset();
  expect(network).not.toHaveBeenCalled();
});

describe('generated playlists answered on this computer', () => {
  it('lists the night’s catalogue, pins one first and unpins it, kept in local storage', async () => {
    const client = offlineClient();
    const { playlists } = await client.query('playlists.listDefaults');
    expect(playlists).toHaveLength(24);
    expect(playlists.every((p) => p.pinnedPosition === undefined)).toBe(true);
    const target = playlists[5];

    await client.mutate('playlists.pinDefault', { playlistId: target.id, pinnedPosition: 1 });
    expect(JSON.parse(localStorage.getItem('calmeria:generated-pins')!)).toEqual([target.id]);
    const pinned = (await offlineClient().query('playlists.listDefaults')).playlists;
    expect(pinned.filter((p) => p.pinnedPosition === 1).map((p) => p.id)).toEqual([target.id]);

    await client.mutate('playlists.pinDefault', { playlistId: target.id, pinnedPosition: null });
    expect((await client.query('playlists.listDefaults')).playlists.some((p) => p.pinnedPosition === 1)).toBe(false);
  });

  it('follows into the liked playlists (twice stays followed) and duplicates into a playlist of the shop', async () => {
    const client = offlineClient();
    const target = (await client.query('playlists.listDefaults')).playlists[0] as unknown as {
      id: string;
      name: string;
      trackIds: number[];
    };

    expect(await client.mutate('playlists.followDefault', { playlistId: target.id })).toEqual({ name: target.name });
    await client.mutate('playlists.followDefault', { playlistId: target.id });
    expect([...getLikedPlaylistIds()]).toEqual([target.id]);
    expect(JSON.parse(localStorage.getItem('calmeria:liked-playlists')!)).toEqual([target.id]);

    expect(await client.mutate('playlists.duplicateDefault', { playlistId: target.id })).toEqual({ name: target.name });
    expect(getUserPlaylists()).toEqual([expect.objectContaining({ name: target.name, trackIds: target.trackIds })]);
  });

  it('refuses an id it did not make, changing nothing', async () => {
    const client = offlineClient();
    await expect(client.mutate('playlists.followDefault', { playlistId: 'morning-coffee' })).rejects.toThrow('Playlist introuvable');
    await expect(client.mutate('playlists.pinDefault', { playlistId: 'inconnue', pinnedPosition: 1 })).rejects.toThrow();
    expect(getLikedPlaylistIds().size).toBe(0);
    expect(localStorage.getItem('calmeria:generated-pins')).toBeNull();
  });

  it('makes the onboarding’s eight playlists from the business profile', async () => {
    const client = offlineClient();
    useBusinessProfile.getState().setOnboardingData({ businessType: 'spa', moods: ['chill'], energyLevel: 'detente' });
    const spa = (await client.mutate('playlists.generateMadeForYou')).playlists;
    useBusinessProfile.getState().setOnboardingData({ businessType: 'gym', moods: ['energique'], energyLevel: 'dynamique' });
    const gym = (await client.mutate('playlists.generateMadeForYou')).playlists;
    expect(spa).toHaveLength(8);
    expect(gym).toHaveLength(8);
    expect(gym[0].trackIds).not.toEqual(spa[0].trackIds);
  });
});
