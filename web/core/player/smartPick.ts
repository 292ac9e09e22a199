/**
 * The local smart pick of the player: the best next track of the catalogue outside the current playlist.
 * Once every track is in the playlist the pick comes from the whole catalogue but the current track, so a
 * shop left alone keeps hearing music; the scoring's recency penalty keeps the repeats apart.
 */
import { pickNextTrack, type Daypart, type RandomSource } from '../smartPlay';
import type { HistoryEntry } from '../storage/keys';
import type { Track } from '../tracks';

export interface LocalPickInput {
  current: Track | null;
  playlist: readonly Track[];
  history: readonly HistoryEntry[];
  catalogue: readonly Track[];
  businessType: string;
  daypart: Daypart;
  exploration: boolean;
  random?: RandomSource;
  now?: number;
}

export function localSmartPick(input: LocalPickInput): Track | null {
  const current = input.current ? [input.current.id] : [];
  const outsidePlaylist = pickExcluding(input, new Set([...input.playlist.map((t) => t.id), ...current]));
  return outsidePlaylist ?? pickExcluding(input, new Set(current));
}

function pickExcluding(input: LocalPickInput, excludeIds: Set<number>): Track | null {
  return pickNextTrack(input.current, input.history, input.catalogue, {
    excludeIds,
    businessType: input.businessType,
    timeOfDay: input.daypart,
    enableExploration: input.exploration,
    random: input.random,
    now: input.now,
  });
}
