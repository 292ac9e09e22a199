// A page with the real player provider and the queue drawer, for the drawer's reorder test: the test fills
// the queue through the player and reads it back, and drags with a real pointer and keyboard in between.
import { createRoot } from 'react-dom/client';
import { RpcProvider } from '/account/rpc/RpcProvider.tsx';
import { SettingsProvider } from '/core/settings/SettingsProvider.tsx';
import { PlayerProvider, usePlayer } from '/core/player/PlayerProvider.tsx';
import { useUIStore } from '/core/stores/uiStore.ts';
import { TRACKS } from '/core/tracks.ts';
import { QueueDrawer } from '/ui/queue/QueueDrawer.tsx';
import '/ui/styles.css';
import '/ui/shell/shell.css';

const offline = {
  query: () => Promise.reject(new Error('hors ligne')),
  mutate: () => Promise.reject(new Error('hors ligne')),
};

let player = null;

function Probe() {
  player = usePlayer();
  return null;
}

export function mountQueuePage(trackIds) {
  const host = document.createElement('div');
  document.body.append(host);
  createRoot(host).render(
    <RpcProvider client={offline}>
      <SettingsProvider>
        <PlayerProvider controllerDeps={{ mediaControls: null }}>
          <Probe />
          <QueueDrawer />
        </PlayerProvider>
      </SettingsProvider>
    </RpcProvider>,
  );
  return new Promise((resolve) => {
    const ready = () => {
      if (!player) return requestAnimationFrame(ready);
      player.setQueue(trackIds.map((id) => TRACKS.find((t) => t.id === id)));
      useUIStore.getState().openQueue();
      resolve();
    };
    ready();
  });
}

/** The ids of the queued tracks, in order, as the player holds them. */
export function queueIds() {
  return player.queue.map((t) => t.id);
}
