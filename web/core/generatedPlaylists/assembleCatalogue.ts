/**
 * The catalogue of playlists generated on this computer: a fixed set of slots (a business type, a moment
 * of the day and a mood each, every business type present), filled each night from the tracks the page
 * can play. A slot keeps its id from night to night, so a followed playlist follows its slot; its tracks
 * change with the night and with the tracks available.
 */
import type { Track } from '../tracks';
import {
  BUSINESS_PROFILES,
  DAYPART_PROFILES,
  MOOD_PROFILES,
  combinedFit,
  type GeneratedBusinessType,
  type GeneratedDaypart,
  type GeneratedMood,
  type RankedTrack,
} from './axes';
import { nightStart, seedOf, seededRandom, selectTracks } from './selection';

export interface CatalogueSlot {
  readonly businessType: GeneratedBusinessType;
  readonly daypart: GeneratedDaypart;
  readonly mood: GeneratedMood;
}

/** Three slots per business type, each at a moment of the day that matters to it. */
export const CATALOGUE_SLOTS: readonly CatalogueSlot[] = Object.freeze(
  (
    [
      ['restaurant', 'morning', 'cosy'],
      ['restaurant', 'lunch', 'trendy'],
      ['restaurant', 'evening', 'sophistique'],
      ['bar', 'afternoon', 'chill'],
      ['bar', 'evening', 'festif'],
      ['bar', 'evening', 'sophistique'],
      ['salon', 'morning', 'chill'],
      ['salon', 'lunch', 'cosy'],
      ['salon', 'afternoon', 'trendy'],
      ['boutique', 'morning', 'trendy'],
      ['boutique', 'afternoon', 'energique'],
      ['boutique', 'evening', 'festif'],
      ['spa', 'morning', 'chill'],
      ['spa', 'afternoon', 'cosy'],
      ['spa', 'evening', 'sophistique'],
      ['gym', 'morning', 'energique'],
      ['gym', 'lunch', 'trendy'],
      ['gym', 'evening', 'festif'],
      ['hotel', 'morning', 'cosy'],
      ['hotel', 'afternoon', 'chill'],
      ['hotel', 'evening', 'sophistique'],
      ['office', 'morning', 'chill'],
      ['office', 'lunch', 'cosy'],
      ['office', 'afternoon', 'trendy'],
    ] as const
  ).map(([businessType, daypart, mood]) => Object.freeze({ businessType, daypart, mood })),
);

/** Prefix of every id generated here; no other playlist id starts with it. */
export const GENERATED_ID_PREFIX = 'calmeria-gen-';

const DAYPART_WORDS: Readonly<Record<GeneratedDaypart, string>> = {
  morning: 'Matin',
  lunch: 'Midi',
  afternoon: 'Après-midi',
  evening: 'Soirée',
};

const MOOD_WORDS: Readonly<Record<GeneratedMood, string>> = {
  chill: 'en douceur',
  cosy: 'cosy',
  energique: 'pleine énergie',
  sophistique: 'chic',
  festif: 'en fête',
  trendy: 'tendance',
};

const BUSINESS_WORDS: Readonly<Record<GeneratedBusinessType, string>> = {
  restaurant: 'Restaurant',
  bar: 'Bar',
  salon: 'Salon',
  boutique: 'Boutique',
  spa: 'Spa',
  gym: 'Salle de sport',
  hotel: 'Hôtel',
  office: 'Bureau',
};

/** One playlist of the local catalogue: the fields the library reads, plus its tracks. */
export interface LocalGeneratedPlaylist {
  id: string;
  name: string;
  coverUrl: string | null;
  /** `track`: the cover of one of its tracks; `gradient`: the name's gradient. */
  coverStrategy: 'track' | 'gradient';
  coverAttribution: null;
  trackIds: number[];
  trackCount: number;
  generatedAt: string;
  axes: { businessType: GeneratedBusinessType; mood: GeneratedMood; daypart: GeneratedDaypart };
}

export function slotId(slot: CatalogueSlot): string {
  return `${GENERATED_ID_PREFIX}${slot.businessType}-${slot.daypart}-${slot.mood}`;
}

/** "Matin cosy — Restaurant", "Soirée en fête — Bar" (words that agree with every moment of the day). */
export function slotName(slot: CatalogueSlot): string {
  return `${DAYPART_WORDS[slot.daypart]} ${MOOD_WORDS[slot.mood]} — ${BUSINESS_WORDS[slot.businessType]}`;
}

export function slotFit(slot: CatalogueSlot): (track: RankedTrack) => number {
  const axes = [
    { profile: BUSINESS_PROFILES[slot.businessType], weight: 0.45 },
    { profile: MOOD_PROFILES[slot.mood], weight: 0.35 },
    { profile: DAYPART_PROFILES[slot.daypart], weight: 0.2 },
  ];
  return (track) => combinedFit(track, axes);
}

/** Only a picture the page has (or may fetch) can stand for a playlist; anything else gives the gradient. */
function usableCover(cover: string | undefined): boolean {
  return typeof cover === 'string' && /^(https?:|\/)/.test(cover);
}

/**
 * The cover: one of the playlist's own tracks' pictures, the one used least so far by the playlists
 * before it (ties to the best-fitting track), so that neighbouring cards do not all look alike.
 */
function pickCover(trackIds: readonly number[], byId: ReadonlyMap<number, Track>, used: Map<string, number>): string | null {
  let best: string | null = null;
  let bestUses = Number.POSITIVE_INFINITY;
  for (const id of trackIds) {
    const cover = byId.get(id)?.cover;
    if (!usableCover(cover)) continue;
    const uses = used.get(cover as string) ?? 0;
    if (uses < bestUses) {
      best = cover as string;
      bestUses = uses;
    }
  }
  if (best !== null) used.set(best, bestUses + 1);
  return best;
}

/** Every track once, by id (a later duplicate of an id is ignored). */
export function distinctTracks(tracks: readonly Track[]): Track[] {
  const byId = new Map<number, Track>();
  for (const track of tracks) if (!byId.has(track.id)) byId.set(track.id, track);
  return [...byId.values()].sort((a, b) => a.id - b.id);
}

/** The night's catalogue (`night` as "YYYY-MM-DD") from these tracks. Pure: same night and tracks, same playlists. */
export function assembleCatalogue(tracks: readonly Track[], night: string): LocalGeneratedPlaylist[] {
  const pool = distinctTracks(tracks);
  const byId = new Map(pool.map((track) => [track.id, track]));
  const generatedAt = nightStart(night);
  const coversUsed = new Map<string, number>();
  return CATALOGUE_SLOTS.map((slot): LocalGeneratedPlaylist => {
    const id = slotId(slot);
    const trackIds = selectTracks(pool, slotFit(slot), seededRandom(seedOf(`${night}|${id}`)));
    const coverUrl = pickCover(trackIds, byId, coversUsed);
    return {
      id,
      name: slotName(slot),
      coverUrl,
      coverStrategy: coverUrl === null ? 'gradient' : 'track',
      coverAttribution: null,
      trackIds,
      trackCount: trackIds.length,
      generatedAt,
      axes: { businessType: slot.businessType, mood: slot.mood, daypart: slot.daypart },
    };
  });
}
