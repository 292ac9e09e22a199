/**
 * What a business type, a mood and a moment of the day ask of a track: the genres that suit it, and the
 * energy, tempo and brightness it lives in. The generated playlists rank tracks by how well they fit.
 */
import type { GenreId, Track } from '../tracks';

export const GENERATED_BUSINESS_TYPES = ['restaurant', 'bar', 'salon', 'boutique', 'spa', 'gym', 'hotel', 'office'] as const;
export type GeneratedBusinessType = (typeof GENERATED_BUSINESS_TYPES)[number];

export const GENERATED_MOODS = ['chill', 'cosy', 'energique', 'sophistique', 'festif', 'trendy'] as const;
export type GeneratedMood = (typeof GENERATED_MOODS)[number];

export const GENERATED_DAYPARTS = ['morning', 'lunch', 'afternoon', 'evening'] as const;
export type GeneratedDaypart = (typeof GENERATED_DAYPARTS)[number];

/** The fields of a track that the ranking reads. */
export type RankedTrack = Pick<Track, 'id' | 'genre' | 'bpm' | 'energy' | 'brightness'>;

export interface AxisProfile {
  /** Genre → how well it suits (0 to 1); other genres count 0. */
  readonly genres: Readonly<Partial<Record<GenreId, number>>>;
  readonly energy: readonly [number, number];
  readonly bpm: readonly [number, number];
  readonly brightness: number;
}

export const BUSINESS_PROFILES: Readonly<Record<GeneratedBusinessType, AxisProfile>> = Object.freeze({
  restaurant: { genres: { 'jazz-swing': 1, lounge: 1, 'bossa-nova': 1, chill: 0.6 }, energy: [25, 50], bpm: [75, 110], brightness: 45 },
  bar: { genres: { 'deep-house': 1, rnb: 1, lounge: 0.8, edm: 0.5, indie: 0.5 }, energy: [40, 75], bpm: [88, 124], brightness: 55 },
  salon: { genres: { chill: 1, lounge: 0.8, indie: 0.8, rnb: 0.6, 'bossa-nova': 0.6 }, energy: [25, 55], bpm: [78, 110], brightness: 50 },
  boutique: {
    genres: { indie: 1, chill: 0.8, 'deep-house': 0.7, rnb: 0.7, lounge: 0.5 },
    energy: [40, 65],
    bpm: [95, 120],
    brightness: 60,
  },
  spa: { genres: { ambient: 1, chill: 0.8, lounge: 0.6 }, energy: [10, 30], bpm: [60, 85], brightness: 30 },
  gym: { genres: { edm: 1, 'deep-house': 1, indie: 0.5, rnb: 0.3 }, energy: [60, 95], bpm: [115, 140], brightness: 72 },
  hotel: {
    genres: { lounge: 1, 'jazz-swing': 0.9, 'bossa-nova': 0.7, chill: 0.7, ambient: 0.5 },
    energy: [20, 45],
    bpm: [65, 105],
    brightness: 42,
  },
  office: {
    genres: { chill: 1, ambient: 0.8, lounge: 0.8, 'jazz-swing': 0.6, indie: 0.5 },
    energy: [20, 50],
    bpm: [70, 105],
    brightness: 45,
  },
});

export const MOOD_PROFILES: Readonly<Record<GeneratedMood, AxisProfile>> = Object.freeze({
  chill: { genres: { chill: 1, ambient: 0.8, lounge: 0.7 }, energy: [15, 40], bpm: [60, 100], brightness: 40 },
  cosy: { genres: { 'jazz-swing': 1, lounge: 0.9, 'bossa-nova': 0.6, chill: 0.5 }, energy: [20, 40], bpm: [70, 100], brightness: 42 },
  energique: { genres: { edm: 1, 'deep-house': 0.8, indie: 0.6 }, energy: [55, 90], bpm: [110, 140], brightness: 68 },
  sophistique: { genres: { lounge: 1, 'jazz-swing': 0.9, rnb: 0.5 }, energy: [20, 45], bpm: [70, 100], brightness: 45 },
  festif: { genres: { 'bossa-nova': 1, 'deep-house': 0.8, indie: 0.7, edm: 0.6 }, energy: [40, 75], bpm: [100, 128], brightness: 60 },
  trendy: { genres: { indie: 1, rnb: 0.9, 'deep-house': 0.8 }, energy: [40, 65], bpm: [88, 120], brightness: 58 },
});

export const DAYPART_PROFILES: Readonly<Record<GeneratedDaypart, AxisProfile>> = Object.freeze({
  morning: { genres: {}, energy: [20, 45], bpm: [65, 105], brightness: 45 },
  lunch: { genres: {}, energy: [35, 60], bpm: [85, 115], brightness: 55 },
  afternoon: { genres: {}, energy: [30, 55], bpm: [80, 112], brightness: 50 },
  evening: { genres: {}, energy: [25, 60], bpm: [70, 120], brightness: 48 },
});

/** 1 inside the range, falling to 0 at `width` outside it. */
function rangeFit(value: number, [low, high]: readonly [number, number], width: number): number {
  if (!Number.isFinite(value)) return 0;
  const distance = value < low ? low - value : value > high ? value - high : 0;
  return Math.max(0, 1 - distance / width);
}

/** How well a track fits one axis, from 0 to 1. An axis without genres judges by energy, tempo and brightness. */
export function axisFit(track: RankedTrack, profile: AxisProfile): number {
  const energy = rangeFit(track.energy, profile.energy, 30);
  const bpm = rangeFit(track.bpm, profile.bpm, 30);
  const brightness = Number.isFinite(track.brightness) ? Math.max(0, 1 - Math.abs(track.brightness - profile.brightness) / 40) : 0;
  if (Object.keys(profile.genres).length === 0) return 0.6 * energy + 0.25 * bpm + 0.15 * brightness;
  const genre = profile.genres[track.genre] ?? 0;
  return 0.5 * genre + 0.3 * energy + 0.1 * bpm + 0.1 * brightness;
}

export interface AxisWeights {
  readonly profile: AxisProfile;
  readonly weight: number;
}

/** The weighted fit over several axes, from 0 to 1. */
export function combinedFit(track: RankedTrack, axes: readonly AxisWeights[]): number {
  const total = axes.reduce((sum, axis) => sum + axis.weight, 0);
  if (total <= 0) return 0;
  return axes.reduce((sum, axis) => sum + axis.weight * axisFit(track, axis.profile), 0) / total;
}

export function isGeneratedBusinessType(value: unknown): value is GeneratedBusinessType {
  return typeof value === 'string' && (GENERATED_BUSINESS_TYPES as readonly string[]).includes(value);
}

export function isGeneratedMood(value: unknown): value is GeneratedMood {
  return typeof value === 'string' && (GENERATED_MOODS as readonly string[]).includes(value);
}
