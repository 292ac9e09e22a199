import { afterEach, describe, expect, it } from 'vitest';
import { installFakeHost, type FakeHost } from '../../bridge/testing/fakeHost';
import { waitUntil } from '../../test/waitUntil';
import { reloadLikedTracks, toggleLike } from '../player/likedTracks';
import { userPlaylistActions, reloadUserPlaylists } from '../playlists/userPlaylists';
import { PLAYER_DEFAULTS, usePlayerStore } from '../stores/playerStore';
import { getTrackById } from '../tracks';
import { applyComposerListing, resetComposedCatalogue } from './composedCatalogue';
import { startComposerInstructions } from './composerInstructions';
import { composedId, hostComposedTrack } from './testing/composedFixtures';

let host: FakeHost | undefined;
let stop: (() => void) | undefined;
afterEach(() => {
  stop?.();
  host?.remove();
  resetComposedCatalogue();
  localStorage.clear();
  reloadLikedTracks();
  reloadUserPlaylists();
  usePlayerStore.setState({ ...PLAYER_DEFAULTS });
});

function start() {
  host = installFakeHost({ answers: { 'composer.keep': () => null, 'composer.played': () => null } });
  applyComposerListing({ tracks: [hostComposedTrack(0, 1), hostComposedTrack(1, 1), hostComposedTrack(2, 1)] });
  stop = startComposerInstructions();
}

describe("the composer's instructions", () => {
  it('tells the host the liked and listed compositions to keep, whenever they change', async () => {
    start();
    await waitUntil(() => expect(host!.callsOf('composer.keep')).toEqual([{ ids: [] }]));
    toggleLike(composedId(0, 1));
    toggleLike(3);
    userPlaylistActions.create('Terrasse', [composedId(2, 1), 5]);
    await waitUntil(() => expect(host!.callsOf('composer.keep').at(-1)).toEqual({ ids: [composedId(0, 1), composedId(2, 1)] }));
    toggleLike(composedId(0, 1));
    await waitUntil(() => expect(host!.callsOf('composer.keep').at(-1)).toEqual({ ids: [composedId(2, 1)] }));
    // Liking a catalogue track changes nothing the host keeps: the same set is not sent again.
    const sent = host!.callsOf('composer.keep').length;
    toggleLike(4);
    await Promise.resolve();
    expect(host!.callsOf('composer.keep')).toHaveLength(sent);
  });

  it('reports each composed track that starts playing, once per start', async () => {
    start();
    const composed = getTrackById(composedId(1, 1))!;
    const store = usePlayerStore.getState();
    store.playTrack(getTrackById(2)!, [getTrackById(2)!, composed], 0);
    store.playTrack(composed, [getTrackById(2)!, composed], 1);
    store.setCurrentTime(12);
    store.setIsPlaying(false);
    store.setIsPlaying(true);
    await waitUntil(() => expect(host!.callsOf('composer.played')).toEqual([{ id: composed.id }, { id: composed.id }]));
  });
});
