// The ten-band equaliser: its bands, presets, stored form, and the filters it splices into the graph
// between the deck gains and the master high-pass.

import { STORAGE_KEYS, readKey } from '../storage/keys';
import { writeText } from '../storage/storage';

export const EQ_FREQUENCIES_HZ = [32, 64, 125, 250, 500, 1000, 2000, 4000, 8000, 16000] as const;
export const EQ_BAND_COUNT = EQ_FREQUENCIES_HZ.length;
export const EQ_Q = 1;
export const EQ_MIN_GAIN_DB = -12;
export const EQ_MAX_GAIN_DB = 12;

export const EQ_PRESETS = {
  flat: [0, 0, 0, 0, 0, 0, 0, 0, 0, 0],
  cafe: [2, 2, 1, 1, 1, 1, 1, 1, 1, 1],
  restaurant: [3, 3, 2, 1, -1, -1, 1, 2, 2, 2],
  bar: [5, 5, 3, 2, 0, 0, 1, 2, 3, 3],
} as const satisfies Record<string, readonly number[]>;

export type EqPresetName = keyof typeof EQ_PRESETS;
/** A preset, or `custom` once a band was moved by hand. */
export type EqPresetState = EqPresetName | 'custom';

export const EQ_PRESET_NAMES = Object.keys(EQ_PRESETS) as EqPresetName[];

const LOG = '[useEqualizer]';

export function isEqPresetName(name: unknown): name is EqPresetName {
  return typeof name === 'string' && Object.hasOwn(EQ_PRESETS, name);
}

export function clampBandGain(db: number): number {
  return Math.min(EQ_MAX_GAIN_DB, Math.max(EQ_MIN_GAIN_DB, db));
}

export function isBandIndex(index: unknown): index is number {
  return Number.isInteger(index) && (index as number) >= 0 && (index as number) < EQ_BAND_COUNT;
}

/** The stored gains: exactly ten finite numbers (held within ±12 dB), or the `flat` gains. */
export function readStoredBands(): number[] {
  const stored = readKey('eqBands');
  return stored && stored.length === EQ_BAND_COUNT ? stored.map(clampBandGain) : [...EQ_PRESETS.flat];
}

export function readStoredPreset(): EqPresetState {
  const raw = readKey('eqPreset');
  return raw === 'custom' || isEqPresetName(raw) ? raw : 'flat';
}

export function storeBands(bands: readonly number[]): void {
  writeText(STORAGE_KEYS.eqBands, JSON.stringify(bands), LOG);
}

export function storePreset(preset: EqPresetState): void {
  writeText(STORAGE_KEYS.eqPreset, preset, LOG);
}

/**
 * Inserts ten peaking filters (in frequency order) between the deck gains and the master high-pass
 * and returns them. The deck gains no longer feed the high-pass directly.
 */
export function spliceEqualizer(
  ctx: BaseAudioContext,
  deckGains: readonly AudioNode[],
  masterHighpass: AudioNode,
  gainsDb: readonly number[],
): BiquadFilterNode[] {
  const filters = EQ_FREQUENCIES_HZ.map((frequency, i) => {
    const filter = ctx.createBiquadFilter();
    filter.type = 'peaking';
    filter.frequency.value = frequency;
    filter.Q.value = EQ_Q;
    filter.gain.value = gainsDb[i] ?? 0;
    return filter;
  });
  for (let i = 0; i < filters.length - 1; i++) filters[i].connect(filters[i + 1]);
  for (const gain of deckGains) {
    try {
      gain.disconnect(masterHighpass);
    } catch {
      // Not connected there (already rerouted): nothing to undo.
    }
    gain.connect(filters[0]);
  }
  filters[filters.length - 1].connect(masterHighpass);
  return filters;
}
