/**
 * The two deck elements of the shared audio graph, rendered once by the player bar. Showing them builds
 * the graph; the player provider then couples the engine to the controller.
 */
import { useCallback, useState } from 'react';
import { useAudioGraph } from '../audio/AudioGraphContext';
import { deckElementAttributes } from '../audio/audioGraph';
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
  const { activeIndex } = useAudioCrossfade(deckA, deckB, settings.crossfadeDuration);
  // The active deck needs only its metadata ahead; the idle one buffers the whole next file.
  return (
    <>
      <audio ref={refA} {...deckElementAttributes(activeIndex === 0)} data-deck="a" />
      <audio ref={refB} {...deckElementAttributes(activeIndex === 1)} data-deck="b" />
    </>
  );
}
