import { CURATED_PLAYLISTS } from '../tracks';
import { UI_CHANNEL, UI_DEFAULTS, pickUIFields, startUIStoreSync, useUIStore } from './uiStore';
import { waitUntil } from '../../test/waitUntil';

const store = useUIStore;
const zen = CURATED_PLAYLISTS[2];

afterEach(() => store.getState().resetUIStore());

describe('interface store', () => {
  it('persists only the current playlist', () => {
    store.getState().openSearch();
    store.getState().setCurrentPlaylist(zen);
    expect(JSON.parse(localStorage.getItem('calmeria:ui')!)).toEqual({ state: { currentPlaylist: zen }, version: 0 });
  });

  it('restores the playlist last opened, dynamic tracks included, and nothing else', () => {
    const generated = { ...zen, id: 'generated-1', dynamicTracks: [{ id: 4, title: 'Zen Garden', file: '/audio/zen_spa.mp3' }] };
    localStorage.setItem('calmeria:ui', JSON.stringify({ state: { currentPlaylist: generated, sidebarOpen: true }, version: 0 }));
    void store.persist.rehydrate();
    expect(store.getState().currentPlaylist).toEqual(generated);
    expect(store.getState().sidebarOpen).toBe(false);
  });

  it.each(['{"state":{"currentPlaylist":{"name":"sans id"}},"version":0}', '{"state":{"currentPlaylist":7}}', '[]', 'nope'])(
    'opens no playlist from %j',
    (raw) => {
      localStorage.setItem('calmeria:ui', raw);
      void store.persist.rehydrate();
      expect(store.getState().currentPlaylist).toBeNull();
    },
  );

  it('toggles and resets all seven fields', () => {
    const s = store.getState();
    s.toggleSidebar();
    s.toggleQueue();
    s.openFullscreen();
    s.setShowMigrationBanner(true);
    s.setStartPlayerTour(true);
    expect(pickUIFields(store.getState())).toMatchObject({ sidebarOpen: true, isQueueOpen: true, isFullscreen: true });
    s.resetUIStore();
    expect(pickUIFields(store.getState())).toEqual(UI_DEFAULTS);
  });
});

describe('interface store across windows', () => {
  it('posts every change with its seven fields and applies what another window posts without echoing it', async () => {
    const stop = startUIStoreSync();
    const otherWindow = new BroadcastChannel(UI_CHANNEL);
    const received: unknown[] = [];
    otherWindow.onmessage = (event) => received.push(event.data);
    try {
      store.getState().openQueue();
      await waitUntil(() => expect(received).toEqual([{ ...UI_DEFAULTS, isQueueOpen: true }]));

      otherWindow.postMessage({ ...UI_DEFAULTS, sidebarOpen: true, currentPlaylist: zen });
      await waitUntil(() => expect(store.getState()).toMatchObject({ sidebarOpen: true, isQueueOpen: false, currentPlaylist: zen }));
      // applied changes are stored but not posted back
      expect(JSON.parse(localStorage.getItem('calmeria:ui')!).state.currentPlaylist).toEqual(zen);
      otherWindow.postMessage({ sidebarOpen: 'oui' }); // malformed: ignored
      // A channel delivers one sender's messages in order: once this one is applied, the one before was seen.
      otherWindow.postMessage({ ...UI_DEFAULTS, sidebarOpen: true, searchOpen: true, currentPlaylist: zen });
      await waitUntil(() => expect(store.getState().searchOpen).toBe(true));
      expect(received).toHaveLength(1);
      expect(store.getState().sidebarOpen).toBe(true);
    } finally {
      otherWindow.close();
      stop();
    }
  });
});
