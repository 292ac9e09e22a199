// Browser side of the provider test: the real AudioGraphProvider in development StrictMode, with two
// deck elements rendered the way the player bar renders them, the crossfade hook and the equaliser.
import { StrictMode, useState } from 'react';
import { createRoot } from 'react-dom/client';
import { AudioGraphProvider, useAudioGraph } from '../../core/audio/AudioGraphContext';
import { useAudioCrossfade } from '../../core/audio/useAudioCrossfade';
import { useEqualizer } from '../../core/audio/useEqualizer';
import { setDeckSource } from '../../core/audio/deckSource';

type Probe = {
  graph?: ReturnType<typeof useAudioGraph>;
  activeIndex?: number;
  renders: number;
  equaliser?: ReturnType<typeof useEqualizer>;
};
const probe: Probe = { renders: 0 };
(window as unknown as { probe: Probe }).probe = probe;

function Decks() {
  const graph = useAudioGraph();
  const [deckA, setDeckA] = useState<HTMLAudioElement | null>(null);
  const [deckB, setDeckB] = useState<HTMLAudioElement | null>(null);
  const { activeIndex } = useAudioCrossfade(deckA, deckB, 1);
  probe.graph = graph;
  probe.activeIndex = activeIndex;
  probe.renders++;
  return (
    <>
      <audio
        crossOrigin="anonymous"
        ref={(el) => {
          graph.audioRefA.current = el;
          setDeckA(el);
        }}
      />
      <audio
        crossOrigin="anonymous"
        ref={(el) => {
          graph.audioRefB.current = el;
          setDeckB(el);
        }}
      />
      <output data-testid="active-deck">{activeIndex}</output>
    </>
  );
}

function EqualiserControls() {
  probe.equaliser = useEqualizer();
  return null;
}

function App({ showEqualiser }: { showEqualiser: boolean }) {
  return (
    <AudioGraphProvider crossfadeDuration={1}>
      <Decks />
      {showEqualiser && <EqualiserControls />}
    </AudioGraphProvider>
  );
}

const root = createRoot(document.getElementById('root')!);
const render = (showEqualiser: boolean) =>
  root.render(
    <StrictMode>
      <App showEqualiser={showEqualiser} />
    </StrictMode>,
  );
render(false);

Object.assign(window, {
  graphPage: {
    showEqualiser: () => render(true),
    unmount: () => root.unmount(),
    async playThenCrossfade(first: string, next: string) {
      const { graph } = probe;
      const a = graph!.audioRefA.current!;
      await setDeckSource(a, first);
      await a.play();
      graph!.engine!.scheduleCrossfadeToCb(() => next);
      graph!.engine!.startScheduler();
    },
  },
});
