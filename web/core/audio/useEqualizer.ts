// The equaliser's state (one for the whole application) and its controls' hook.

import { useCallback, useEffect, useSyncExternalStore } from 'react';
import { useAudioGraph } from './AudioGraphContext';
import {
  EQ_PRESETS,
  clampBandGain,
  isBandIndex,
  isEqPresetName,
  readStoredBands,
  readStoredPreset,
  spliceEqualizer,
  storeBands,
  storePreset,
  type EqPresetState,
} from './equalizer';

interface EqualizerState {
  readonly preset: EqPresetState;
  readonly bands: readonly number[];
}

let state: EqualizerState | null = null;
const subscribers = new Set<() => void>();

function current(): EqualizerState {
  state ??= { preset: readStoredPreset(), bands: readStoredBands() };
  return state;
}

function update(next: EqualizerState): void {
  state = next;
  for (const notify of [...subscribers]) notify();
}

function subscribe(listener: () => void): () => void {
  subscribers.add(listener);
  return () => {
    subscribers.delete(listener);
  };
}

/** Forgets the in-memory state so that the next read comes from storage (tests). */
export function resetEqualizerStateForTests(): void {
  state = null;
}

/** Moves one band. An index outside 0–9 changes nothing; the gain is held within ±12 dB. */
export function setEqualizerBand(index: number, gainDb: number, filters: readonly BiquadFilterNode[] = []): void {
  if (!isBandIndex(index) || typeof gainDb !== 'number' || Number.isNaN(gainDb)) return;
  const gain = clampBandGain(gainDb);
  const bands = current().bands.map((value, i) => (i === index ? gain : value));
  if (filters[index]) filters[index].gain.value = gain;
  storeBands(bands);
  storePreset('custom');
  update({ preset: 'custom', bands });
}

/** Applies a named preset; an unknown name changes nothing. */
export function applyEqualizerPreset(name: string, filters: readonly BiquadFilterNode[] = []): void {
  if (!isEqPresetName(name)) return;
  const bands = [...EQ_PRESETS[name]];
  filters.forEach((filter, i) => {
    filter.gain.value = bands[i];
  });
  storePreset(name);
  storeBands(bands);
  update({ preset: name, bands });
}

export function getEqualizerState(): EqualizerState {
  return current();
}

export function useEqualizer() {
  const graph = useAudioGraph();
  const { ctxRef, gainARef, gainBRef, masterHighpassRef, eqFiltersRef, graphReady } = graph;
  const snapshot = useSyncExternalStore(subscribe, current, current);

  const ensureInitialized = useCallback(() => {
    const ctx = ctxRef.current;
    const gainA = gainARef.current;
    const gainB = gainBRef.current;
    const highpass = masterHighpassRef.current;
    if (!ctx || !gainA || !gainB || !highpass || eqFiltersRef.current.length > 0) return;
    try {
      eqFiltersRef.current = spliceEqualizer(ctx, [gainA, gainB], highpass, current().bands);
    } catch (error) {
      console.error('[useEqualizer] splice into graph failed:', error instanceof Error ? error.message : error);
    }
  }, [ctxRef, gainARef, gainBRef, masterHighpassRef, eqFiltersRef]);

  // Showing the controls while the graph exists splices the chain in.
  useEffect(() => {
    if (graphReady) ensureInitialized();
  }, [graphReady, ensureInitialized]);

  const setBandGain = useCallback((index: number, gainDb: number) => setEqualizerBand(index, gainDb, eqFiltersRef.current), [eqFiltersRef]);
  const applyPreset = useCallback((name: string) => applyEqualizerPreset(name, eqFiltersRef.current), [eqFiltersRef]);
  const getCurrentPreset = useCallback(() => current().preset, []);
  const getBands = useCallback(() => [...current().bands], []);

  return {
    preset: snapshot.preset,
    bands: snapshot.bands,
    setBandGain,
    applyPreset,
    getCurrentPreset,
    getBands,
    ensureInitialized,
  };
}
