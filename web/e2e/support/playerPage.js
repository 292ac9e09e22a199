// Browser side of the player page test: the real audio graph and engine over the page's two decks,
// driven by the real player controller and store, with three tone "tracks" and recording ports.

import { AudioEngine } from '/core/audio/AudioEngine.ts';
import { buildAudioGraph } from '/core/audio/audioGraph.ts';
import * as deckSource from '/core/audio/deckSource.ts';
import { PlayerController } from '/core/player/PlayerController.ts';
import { usePlayerStore as playerStore } from '/core/stores/playerStore.ts';
import { withPlayed } from '/core/player/history.ts';

function toneTrack(id, file) {
  return {
    id,
    title: `Ton ${id}`,
    artist: 'Banc',
    genre: 'lofi',
    subgenre: '',
    duration: 5,
    bpm: 90,
    energy: 3,
    key: 'C',
    camelot: '8B',
    brightness: 0.5,
    file,
    cover: '',
  };
}

/** Builds the player over the decks, starts `files` as a playlist with crossfades of `crossfade` s. */
export async function startPlayer({ files, crossfade }) {
  deckSource.setBlobAddressPolicy(() => false);
  const a = document.getElementById('deck-a');
  const b = document.getElementById('deck-b');
  const graph = buildAudioGraph(a, b);
  await graph.ctx.resume();
  const engine = new AudioEngine(a, b, graph.ctx, graph.gainA, graph.gainB);
  const tracks = files.map((file, i) => toneTrack(i + 1, file));
  const log = { usage: [], playback: [], completions: 0, history: [] };
  engine.onCrossfadeComplete(() => log.completions++);
  const controller = new PlayerController({
    store: playerStore,
    catalogue: tracks,
    history: { get: () => log.history, log: (trackId, at) => (log.history = withPlayed(log.history, trackId, at)) },
    service: {
      recordEvent: async (input) => log.playback.push(input),
      getSmartNext: async () => null,
    },
    recordUsage: (name, properties) => log.usage.push([name, properties]),
    sessionId: 'session-e2e',
  });
  controller.attachEngine(engine, crossfade);
  // What a view's playTrack does: the store starts the list, the track goes into the history.
  playerStore.getState().playTrack(tracks[0], tracks, 0);
  controller.logHistory(tracks[0].id);
  window.player = { engine, controller, log, tracks, store: playerStore };
  return true;
}

export function waitFor(predicate, timeoutMs = 20000) {
  return new Promise((resolve, reject) => {
    const started = performance.now();
    const timer = setInterval(() => {
      if (predicate(window.player)) {
        clearInterval(timer);
        resolve(true);
      } else if (performance.now() - started > timeoutMs) {
        clearInterval(timer);
        reject(new Error('timed out waiting in the page'));
      }
    }, 20);
  });
}

/** What the test checks, as plain data. */
export function report() {
  const { engine, log, store } = window.player;
  const state = store.getState();
  return {
    index: state.currentTrackIndex,
    currentTrackId: state.currentTrack?.id ?? null,
    isPlaying: state.isPlaying,
    activeSource: deckSource.deckLogicalSource(engine.activeElement),
    activePaused: engine.activeElement.paused,
    idlePaused: engine.idleElement.paused,
    completions: log.completions,
    usage: log.usage,
    playback: log.playback,
    history: log.history.map((e) => e.trackId),
  };
}
