/** The local smart pick of the player: the best next track of the catalogue outside the current playlist. */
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
  const excludeIds = new Set(input.playlist.map((t) => t.id));
  if (input.current) excludeIds.add(input.current.id);
  return pickNextTrack(input.current, input.history, input.catalogue, {
    excludeIds,
    businessType: input.businessType,
    timeOfDay: input.daypart,
    enableExploration: input.exploration,
    random: input.random,
    now: input.now,
  });
}
