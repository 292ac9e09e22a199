/**
 * The two deck elements of the shared audio graph, rendered once by the player bar. Showing them builds
 * the graph; the player provider then couples the engine to the controller.
 */
import { useCallback, useState } from 'react';
import { useAudioGraph } from '../audio/AudioGraphContext';
import { useAudioCrossfade } from '../audio/useAudioCrossfade';
import { useSettingsContext } from '../settings/SettingsProvider';

export function PlayerDecks() {
  const { audioRefA, audioRefB } = useAudioGraph();
  const { settings } = useSettingsContext();
  const [deckA, setDeckA] = useState<HTMLAudioElement | null>(null);
  const [deckB, setDeckB] = useState<HTMLAudioElement | null>(null);
  const refA = useCallback(
    (el: HTMLAudioElement | null) => {
      audioRefA.current = el;
      setDeckA(el);
    },
    [audioRefA],
  );
  const refB = useCallback(
    (el: HTMLAudioElement | null) => {
      audioRefB.current = el;
      setDeckB(el);
    },
    [audioRefB],
  );
  useAudioCrossfade(deckA, deckB, settings.crossfadeDuration);
  return (
    <>
      <audio ref={refA} crossOrigin="anonymous" preload="auto" data-deck="a" />
      <audio ref={refB} crossOrigin="anonymous" preload="auto" data-deck="b" />
    </>
  );
}
