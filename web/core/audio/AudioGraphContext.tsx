// The one audio graph of the player, shared by the player bar (which renders the two decks), the
// controller (through the engine) and the equaliser (which splices its filters into it).

import { createContext, useCallback, useContext, useEffect, useMemo, useRef, useState } from 'react';
import type { ReactNode, RefObject } from 'react';
import { AudioEngine } from './AudioEngine';
import { buildAudioGraph } from './audioGraph';
import { DEFAULT_CROSSFADE_S } from './crossfadeTiming';

export interface AudioGraphValue {
  audioRefA: RefObject<HTMLAudioElement | null>;
  audioRefB: RefObject<HTMLAudioElement | null>;
  ctxRef: RefObject<AudioContext | null>;
  gainARef: RefObject<GainNode | null>;
  gainBRef: RefObject<GainNode | null>;
  masterHighpassRef: RefObject<BiquadFilterNode | null>;
  masterLufsGainRef: RefObject<GainNode | null>;
  analyserRef: RefObject<AnalyserNode | null>;
  /** The equaliser's filters once spliced into the graph; empty until then. */
  eqFiltersRef: RefObject<BiquadFilterNode[]>;
  crossfadeDurationRef: RefObject<number>;
  graphReady: boolean;
  initGraph: () => void;
  isInitialized: () => boolean;
  engine: AudioEngine | null;
}

export const AudioGraphContext = createContext<AudioGraphValue | null>(null);

const UNLOCK_EVENTS = ['click', 'touchstart', 'keydown'] as const;

export function AudioGraphProvider({
  crossfadeDuration = DEFAULT_CROSSFADE_S,
  children,
}: {
  crossfadeDuration?: number;
  children?: ReactNode;
}) {
  const audioRefA = useRef<HTMLAudioElement | null>(null);
  const audioRefB = useRef<HTMLAudioElement | null>(null);
  const ctxRef = useRef<AudioContext | null>(null);
  const gainARef = useRef<GainNode | null>(null);
  const gainBRef = useRef<GainNode | null>(null);
  const masterHighpassRef = useRef<BiquadFilterNode | null>(null);
  const masterLufsGainRef = useRef<GainNode | null>(null);
  const analyserRef = useRef<AnalyserNode | null>(null);
  const eqFiltersRef = useRef<BiquadFilterNode[]>([]);
  const crossfadeDurationRef = useRef<number>(crossfadeDuration);
  const builtRef = useRef(false);
  const [graphReady, setGraphReady] = useState(false);
  /** The decks exist and the graph was attempted: the engine is created over the graph, or over the bare decks. */
  const [decksReady, setDecksReady] = useState(false);
  const [engine, setEngine] = useState<AudioEngine | null>(null);

  const initGraph = useCallback(() => {
    const elementA = audioRefA.current;
    const elementB = audioRefB.current;
    if (builtRef.current || !elementA || !elementB) return;
    // Built at most once per provider lifetime, even when the attempt fails.
    builtRef.current = true;
    let graph;
    try {
      graph = buildAudioGraph(elementA, elementB);
    } catch (error) {
      console.error('[AudioGraphContext] AudioContext init failed:', error);
      // The decks still play, unprocessed, with immediate track changes.
      setDecksReady(true);
      return;
    }
    ctxRef.current = graph.ctx;
    gainARef.current = graph.gainA;
    gainBRef.current = graph.gainB;
    masterHighpassRef.current = graph.masterHighpass;
    masterLufsGainRef.current = graph.masterGain;
    analyserRef.current = graph.analyser;
    setGraphReady(true);
    setDecksReady(true);
  }, []);

  const isInitialized = useCallback(() => ctxRef.current !== null, []);

  // Once the graph exists: create the engine over it; without a graph, over the bare decks.
  useEffect(() => {
    if (!decksReady) return;
    const overGraph = () => new AudioEngine(audioRefA.current, audioRefB.current, ctxRef.current, gainARef.current, gainBRef.current);
    const bare = () => new AudioEngine(audioRefA.current, audioRefB.current, null, null, null);
    let created: AudioEngine | null = null;
    try {
      created = graphReady ? overGraph() : bare();
    } catch (error) {
      console.error('[AudioGraphContext] AudioEngine init failed:', error);
      // Without crossfades, but never silent.
      if (graphReady) {
        try {
          created = bare();
        } catch {
          created = null;
        }
      }
    }
    if (created) {
      created.setCrossfadeDuration(crossfadeDurationRef.current);
      setEngine(created);
    }
    return () => {
      created?.destroy();
      setEngine(null);
    };
  }, [decksReady, graphReady]);

  // The first click, touch and key press each resume a context the web view created suspended.
  useEffect(() => {
    if (!graphReady) return;
    const resume = () => {
      const ctx = ctxRef.current;
      if (ctx && ctx.state === 'suspended') ctx.resume().catch(() => {});
    };
    for (const type of UNLOCK_EVENTS) document.addEventListener(type, resume, { once: true });
    return () => {
      for (const type of UNLOCK_EVENTS) document.removeEventListener(type, resume);
    };
  }, [graphReady]);

  useEffect(() => {
    crossfadeDurationRef.current = crossfadeDuration;
    engine?.setCrossfadeDuration(crossfadeDuration);
  }, [crossfadeDuration, engine]);

  // Removing the provider ends the graph. The teardown waits one task so that a development-mode
  // remount (effects run, clean up and run again) keeps the graph instead of closing it.
  const pendingTeardownRef = useRef<ReturnType<typeof setTimeout> | null>(null);
  useEffect(() => {
    if (pendingTeardownRef.current !== null) clearTimeout(pendingTeardownRef.current);
    pendingTeardownRef.current = null;
    return () => {
      pendingTeardownRef.current = setTimeout(() => {
        ctxRef.current?.close().catch(() => {});
        ctxRef.current = null;
        gainARef.current = null;
        gainBRef.current = null;
        masterHighpassRef.current = null;
        masterLufsGainRef.current = null;
        analyserRef.current = null;
        eqFiltersRef.current = [];
      }, 0);
    };
  }, []);

  const value = useMemo<AudioGraphValue>(
    () => ({
      audioRefA,
      audioRefB,
      ctxRef,
      gainARef,
      gainBRef,
      masterHighpassRef,
      masterLufsGainRef,
      analyserRef,
      eqFiltersRef,
      crossfadeDurationRef,
      graphReady,
      initGraph,
      isInitialized,
      engine,
    }),
    [graphReady, initGraph, isInitialized, engine],
  );

  return <AudioGraphContext.Provider value={value}>{children}</AudioGraphContext.Provider>;
}

export function useAudioGraph(): AudioGraphValue {
  const value = useContext(AudioGraphContext);
  if (!value) throw new Error('useAudioGraph must be inside AudioGraphProvider');
  return value;
}
