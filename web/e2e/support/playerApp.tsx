// A page with the real player providers and decks, for the player's page test: a play button, a
// next button and a line that shows what the player state says.
import { createRoot } from 'react-dom/client';
import { RpcProvider } from '/account/rpc/RpcProvider.tsx';
import { SettingsProvider } from '/core/settings/SettingsProvider.tsx';
import { PlayerProvider, usePlayer } from '/core/player/PlayerProvider.tsx';
import { PlayerDecks } from '/core/player/PlayerDecks.tsx';
import { setBlobAddressPolicy } from '/core/audio/deckSource.ts';

const offline = {
  query: () => Promise.reject(new Error('hors ligne')),
  mutate: () => Promise.reject(new Error('hors ligne')),
};

function Controls({ tracks }) {
  const player = usePlayer();
  window.playerView = player;
  return (
    <div>
      <button type="button" onClick={() => player.playTrack(tracks[0], tracks, 0)}>
        Lecture
      </button>
      <button type="button" aria-label="Piste suivante" onClick={() => player.playNext('manual')}>
        Suivante
      </button>
      <p data-testid="state">
        {player.currentTrack ? `${player.currentTrackIndex}:${player.currentTrack.title}` : 'rien'}:{player.isPlaying ? 'lecture' : 'pause'}
      </p>
    </div>
  );
}

export function mountPlayerApp(tracks) {
  setBlobAddressPolicy(() => false);
  const host = document.createElement('div');
  document.body.append(host);
  createRoot(host).render(
    <RpcProvider client={offline}>
      <SettingsProvider>
        <PlayerProvider controllerDeps={{ catalogue: tracks, mediaControls: null }}>
          <PlayerDecks />
          <Controls tracks={tracks} />
        </PlayerProvider>
      </SettingsProvider>
    </RpcProvider>,
  );
}
