// Browser side of the audio harness: builds the real graph and engine over the page's two decks and
// records what happens (curves handed to the audio thread, deck events, provider calls, gain samples).

import { AudioEngine } from '/core/audio/AudioEngine.ts';
import { buildAudioGraph } from '/core/audio/audioGraph.ts';
import * as deckSource from '/core/audio/deckSource.ts';

/**
 * Starts `firstFile` on deck a under a fresh engine. The provider offers `nextFiles[k]` after k
 * finished crossfades (nothing once the list is used up).
 */
export async function setupEngine({ firstFile, nextFiles = [], crossfade = 3, userAgent, blobAddresses = false }) {
  deckSource.setBlobAddressPolicy(() => blobAddresses);
  const a = document.getElementById('deck-a');
  const b = document.getElementById('deck-b');
  const graph = buildAudioGraph(a, b);
  await graph.ctx.resume();
  const log = { curves: [], events: [], pauseCalls: [], providerCalls: [], completions: [], samples: [] };
  const elements = { a, b };
  const gains = { a: graph.gainA, b: graph.gainB };

  for (const [deck, gain] of Object.entries(gains)) {
    const original = gain.gain.setValueCurveAtTime.bind(gain.gain);
    gain.gain.setValueCurveAtTime = (curve, startTime, duration) => {
      log.curves.push({ deck, curve: Array.from(curve), startTime, duration, at: performance.now() });
      return original(curve, startTime, duration);
    };
  }
  for (const [deck, el] of Object.entries(elements)) {
    // A deck that reaches its end pauses by itself; only the engine's own pause() calls are logged here.
    const pause = el.pause.bind(el);
    el.pause = () => {
      log.pauseCalls.push({ deck, at: performance.now() });
      return pause();
    };
    for (const type of ['playing', 'pause', 'ended']) {
      el.addEventListener(type, () => {
        log.events.push({ deck, type, at: performance.now(), position: { a: a.currentTime, b: b.currentTime } });
      });
    }
  }

  const engine = new AudioEngine(a, b, graph.ctx, graph.gainA, graph.gainB, userAgent ? { userAgent } : {});
  engine.setCrossfadeDuration(crossfade);
  engine.scheduleCrossfadeToCb(() => {
    const active = engine.activeElement;
    log.providerCalls.push({ at: performance.now(), left: active.duration - active.currentTime });
    return nextFiles[log.completions.length] ?? null;
  });
  engine.onCrossfadeComplete(() => {
    log.completions.push({ at: performance.now(), snapshot: engine.getSnapshot() });
  });

  await deckSource.setDeckSource(a, firstFile);
  await a.play();
  engine.startScheduler();
  window.bench = { engine, graph, log, elements, gains, deckSource };
  return true;
}

/** Records the context time and both gains every `everyMs` for `forMs`. */
export function sampleGains(forMs, everyMs = 50) {
  const { graph, log } = window.bench;
  const timer = setInterval(() => {
    log.samples.push({ ctxTime: graph.ctx.currentTime, a: graph.gainA.gain.value, b: graph.gainB.gain.value });
  }, everyMs);
  return new Promise((resolve) => setTimeout(() => resolve(clearInterval(timer)), forMs));
}

/** Resolves once `predicate(log)` holds, or rejects after `timeoutMs`. */
export function waitFor(predicate, timeoutMs = 15000) {
  return new Promise((resolve, reject) => {
    const started = performance.now();
    const timer = setInterval(() => {
      if (predicate(window.bench)) {
        clearInterval(timer);
        resolve(true);
      } else if (performance.now() - started > timeoutMs) {
        clearInterval(timer);
        reject(new Error('timed out waiting in the page'));
      }
    }, 10);
  });
}

/**
 * Level (RMS) of a sine at `frequency` through a deck gain, the equaliser spliced with `gains` (or
 * none) and the master high-pass, rendered offline.
 */
export async function equaliserLevel({ gains, frequency }) {
  const { spliceEqualizer } = await import('/core/audio/equalizer.ts');
  const sampleRate = 48000;
  const ctx = new OfflineAudioContext(1, sampleRate / 2, sampleRate);
  const tone = ctx.createOscillator();
  tone.frequency.value = frequency;
  const gainA = ctx.createGain();
  const gainB = ctx.createGain();
  gainB.gain.value = 0;
  const highpass = ctx.createBiquadFilter();
  highpass.type = 'highpass';
  highpass.frequency.value = 5;
  tone.connect(gainA);
  gainA.connect(highpass);
  gainB.connect(highpass);
  highpass.connect(ctx.destination);
  const filters = gains ? spliceEqualizer(ctx, [gainA, gainB], highpass, gains) : [];
  tone.start();
  const rendered = await ctx.startRendering();
  const samples = rendered.getChannelData(0).subarray(sampleRate / 4);
  let sum = 0;
  for (const s of samples) sum += s * s;
  return {
    rms: Math.sqrt(sum / samples.length),
    filters: filters.map((f) => ({ type: f.type, frequency: f.frequency.value, q: f.Q.value, gain: f.gain.value })),
  };
}
