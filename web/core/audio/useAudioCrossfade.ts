// The player's view of the audio engine: which deck is active, and whether decks switch without curves.

import { useEffect, useSyncExternalStore } from 'react';
import { useAudioGraph } from './AudioGraphContext';
import { INITIAL_SNAPSHOT, isAppleHandheld } from './AudioEngine';

const noEngine = () => () => {};
const initialSnapshot = () => INITIAL_SNAPSHOT;

export function useAudioCrossfade(
  audioA: HTMLMediaElement | null,
  audioB: HTMLMediaElement | null,
  crossfadeDuration: number,
): { activeIndex: 0 | 1; isIOS: boolean } {
  const { engine, initGraph } = useAudioGraph();

  // The graph is built as soon as both decks exist.
  useEffect(() => {
    if (audioA && audioB) initGraph();
  }, [audioA, audioB, initGraph]);

  useEffect(() => {
    engine?.setCrossfadeDuration(crossfadeDuration);
  }, [engine, crossfadeDuration]);

  const snapshot = useSyncExternalStore(
    engine ? engine.subscribe : noEngine,
    engine ? engine.getSnapshot : initialSnapshot,
    initialSnapshot,
  );
  const isIOS = engine ? engine._isIOS : isAppleHandheld(typeof navigator === 'undefined' ? '' : navigator.userAgent);
  return { activeIndex: engine ? snapshot.activeIndex : 0, isIOS };
}
