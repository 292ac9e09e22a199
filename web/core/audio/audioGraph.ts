// The shared Web Audio graph, in signal order:
// deck A/B → gain A/B → (equaliser) → master high-pass → master gain → analyser → destination.

export const GRAPH_SAMPLE_RATE = 48000;
export const MASTER_HIGHPASS_HZ = 5;
export const MASTER_HIGHPASS_Q = 0.707;
export const ANALYSER_FFT_SIZE = 256;
export const ANALYSER_SMOOTHING = 0.8;

export interface AudioGraph {
  ctx: AudioContext;
  sourceA: MediaElementAudioSourceNode;
  sourceB: MediaElementAudioSourceNode;
  gainA: GainNode;
  gainB: GainNode;
  masterHighpass: BiquadFilterNode;
  masterGain: GainNode;
  analyser: AnalyserNode;
}

type AudioContextConstructor = new (options?: AudioContextOptions) => AudioContext;

/** The standard constructor, or the prefixed one of older WebKit builds. */
export function audioContextConstructor(): AudioContextConstructor | null {
  const g = globalThis as { AudioContext?: AudioContextConstructor; webkitAudioContext?: AudioContextConstructor };
  return g.AudioContext ?? g.webkitAudioContext ?? null;
}

/** Builds the graph over the two deck elements. Throws when the platform offers no audio context. */
export function buildAudioGraph(elementA: HTMLMediaElement, elementB: HTMLMediaElement): AudioGraph {
  const Ctor = audioContextConstructor();
  if (!Ctor) throw new Error('Web Audio is not available');
  const ctx = new Ctor({ latencyHint: 'playback', sampleRate: GRAPH_SAMPLE_RATE });
  const sourceA = ctx.createMediaElementSource(elementA);
  const sourceB = ctx.createMediaElementSource(elementB);
  const gainA = ctx.createGain();
  const gainB = ctx.createGain();
  gainA.gain.value = 1;
  gainB.gain.value = 0;
  const masterHighpass = ctx.createBiquadFilter();
  masterHighpass.type = 'highpass';
  masterHighpass.frequency.value = MASTER_HIGHPASS_HZ;
  masterHighpass.Q.value = MASTER_HIGHPASS_Q;
  const masterGain = ctx.createGain();
  masterGain.gain.value = 1;
  const analyser = ctx.createAnalyser();
  analyser.fftSize = ANALYSER_FFT_SIZE;
  analyser.smoothingTimeConstant = ANALYSER_SMOOTHING;

  sourceA.connect(gainA);
  sourceB.connect(gainB);
  gainA.connect(masterHighpass);
  gainB.connect(masterHighpass);
  masterHighpass.connect(masterGain);
  masterGain.connect(analyser);
  analyser.connect(ctx.destination);
  return { ctx, sourceA, sourceB, gainA, gainB, masterHighpass, masterGain, analyser };
}

/** Attributes every deck element carries; the idle deck preloads the whole file. */
export function deckElementAttributes(isActive: boolean): {
  crossOrigin: 'anonymous';
  preload: 'metadata' | 'auto';
  'x-webkit-airplay': 'allow';
} {
  return { crossOrigin: 'anonymous', preload: isActive ? 'metadata' : 'auto', 'x-webkit-airplay': 'allow' };
}
