// jsdom has no Web Audio: these cover the provider's contract and its fallback to bare decks. The
// graph itself is built and played in Chromium (e2e/audioEngine.e2e.mjs).
import { render, renderHook, screen } from '@testing-library/react';
import { useState } from 'react';
import { AudioGraphProvider, useAudioGraph } from './AudioGraphContext';
import { useAudioCrossfade } from './useAudioCrossfade';

function Decks() {
  const graph = useAudioGraph();
  const [a, setA] = useState<HTMLAudioElement | null>(null);
  const [b, setB] = useState<HTMLAudioElement | null>(null);
  const { activeIndex } = useAudioCrossfade(a, b, 3);
  return (
    <>
      <audio
        ref={(el) => {
          graph.audioRefA.current = el;
          setA(el);
        }}
      />
      <audio
        ref={(el) => {
          graph.audioRefB.current = el;
          setB(el);
        }}
      />
      <p>
        deck {activeIndex}, graph {String(graph.isInitialized())}, engine {String(graph.engine !== null)}
      </p>
    </>
  );
}

describe('AudioGraphProvider', () => {
  it('names itself when used outside its provider', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    expect(() => renderHook(() => useAudioGraph())).toThrow('useAudioGraph must be inside AudioGraphProvider');
  });

  it('without Web Audio, logs once and still gives the player an engine over the bare decks', () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    render(
      <AudioGraphProvider>
        <Decks />
      </AudioGraphProvider>,
    );
    expect(screen.getByText('deck 0, graph false, engine true')).toBeInTheDocument();
    const initFailures = error.mock.calls.filter(([text]) => text === '[AudioGraphContext] AudioContext init failed:');
    expect(initFailures).toHaveLength(1);
  });

  it('does nothing until both decks exist', () => {
    const { result } = renderHook(() => useAudioGraph(), { wrapper: AudioGraphProvider });
    result.current.initGraph();
    expect(result.current.isInitialized()).toBe(false);
    expect(result.current.eqFiltersRef.current).toEqual([]);
    expect(result.current.crossfadeDurationRef.current).toBe(3);
  });
});
