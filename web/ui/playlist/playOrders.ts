/**
 * The three play orders of a playlist page and what each one plays: the list as it is, a shuffled copy,
 * or the mood arc built over the whole catalogue for the shop's business type.
 */
import { buildMoodArc } from '../../core/smartPlay';
import { TRACKS, type Track } from '../../core/tracks';

export type PlayOrder = 'sequential' | 'shuffle' | 'smart';

export interface PlayOrderInfo {
  order: PlayOrder;
  title: string;
  line: string;
}

export const PLAY_ORDERS: readonly PlayOrderInfo[] = Object.freeze([
  { order: 'sequential', title: "Lecture dans l'ordre", line: 'Suivre la playlist piste par piste' },
  { order: 'shuffle', title: 'Lecture aléatoire', line: 'Mélanger les morceaux de la playlist' },
  { order: 'smart', title: 'Lecture intelligente', line: 'Adaptée à votre commerce sur 4h' },
]);

export function playOrderInfo(order: PlayOrder): PlayOrderInfo {
  return PLAY_ORDERS.find((info) => info.order === order) ?? PLAY_ORDERS[0];
}

/** The mood arc's horizon, in hours. */
export const SMART_HOURS = 4;
/** The business type the mood arc aims at when the shop has none. */
export const SMART_FALLBACK_BUSINESS = 'cafe';

export interface PlanContext {
  playlistId: string;
  businessType: string | null | undefined;
  /** A number in [0, 1); `Math.random` by default. */
  random?: () => number;
  now?: Date;
  catalogue?: readonly Track[];
}

/** What to play and which usage event to record; null when there is nothing to play. */
export interface PlayPlan {
  list: Track[];
  event: { name: string; properties: Record<string, unknown> };
}

/** A shuffled copy (Fisher–Yates); the given list is left as it is. */
export function shuffled<T>(list: readonly T[], random: () => number = Math.random): T[] {
  const copy = [...list];
  for (let i = copy.length - 1; i > 0; i--) {
    const j = Math.floor(random() * (i + 1));
    [copy[i], copy[j]] = [copy[j], copy[i]];
  }
  return copy;
}

export function planPlayback(order: PlayOrder, tracks: readonly Track[], context: PlanContext): PlayPlan | null {
  const { playlistId, random = Math.random } = context;
  if (order === 'smart') {
    const businessType = context.businessType || SMART_FALLBACK_BUSINESS;
    const arc = buildMoodArc(context.catalogue ?? TRACKS, businessType, SMART_HOURS, context.now);
    if (arc.length === 0) return null;
    return {
      list: arc,
      event: { name: 'smart_shuffle_used', properties: { playlistLength: arc.length, variant: 'mood_arc', businessType } },
    };
  }
  if (tracks.length === 0) return null;
  return {
    list: order === 'shuffle' ? shuffled(tracks, random) : [...tracks],
    event: { name: 'playlist_played', properties: { playlistId, mode: order } },
  };
}
