/**
 * What the schedule plays now: from the record, the local time and the playlist the runner last started,
 * decide whether the day's programme is over (the hour after midnight), leave the music as it is, or
 * start the current slot's playlist from its first track, its tracks in catalogue order (a curated
 * playlist's own tracks, then the compositions that fit it).
 *
 * The hour after midnight ends the day's programme but leaves the schedule armed: a shop's computer
 * often runs all night with the player in the tray, and the next day's grid must start by itself.
 */
import { isComposedTrack } from '../composed/composedTrack';
import { withCompositions } from '../composed/playlistCompositions';
import type { UserPlaylist } from '../playlists/userPlaylists';
import type { CuratedPlaylist, Track } from '../tracks';
import { SCHEDULE_SLOTS, dayIndexOf, hourKeyOf, type ScheduleSet } from './scheduleRecord';

export const NO_SCHEDULE_TODAY = "Aucune programmation aujourd'hui";

/** The player store's own start, which writes no history. */
export interface SchedulePlayerPort {
  setPlaylist(list: Track[]): void;
  playTrack(track: Track, list: readonly Track[], index: number): void;
}

export interface ScheduleSources {
  getSetForDay(day: number): ScheduleSet | null;
  /** The catalogue and the tracks composed on this computer. */
  catalogue: readonly Track[];
  curated: readonly CuratedPlaylist[];
  userPlaylists: () => readonly UserPlaylist[];
}

export type ScheduleOutcome =
  /** The hour after midnight: the day's programme is over; the last started playlist is forgotten. */
  | { kind: 'day-ended' }
  /** No set holds today. */
  | { kind: 'no-set'; notice: string }
  /** An empty slot, the playlist already started, or one that cannot be played: nothing changed. */
  | { kind: 'unchanged'; slotPlaylistId: string | null }
  | { kind: 'started'; playlistId: string; tracks: Track[] };

export interface ScheduleApplication {
  outcome: ScheduleOutcome;
  /** The id the runner remembers as last started from now on. */
  lastStartedId: string | null;
}

/**
 * The tracks a playlist id stands for, in catalogue order, followed for a curated playlist by the
 * compositions that fit it; empty for an unknown id.
 */
export function resolveScheduledTracks(
  playlistId: string,
  sources: Pick<ScheduleSources, 'catalogue' | 'curated' | 'userPlaylists'>,
): Track[] {
  const curated = sources.curated.find((p) => String(p.id) === playlistId);
  const user = curated ? null : sources.userPlaylists().find((p) => String(p.id) === playlistId);
  const ids = curated?.trackIds ?? user?.trackIds;
  if (!Array.isArray(ids)) return [];
  const wanted = new Set(ids.map((id) => String(id)));
  const own = [...sources.catalogue].filter((track) => wanted.has(String(track.id))).sort((a, b) => a.id - b.id);
  return curated ? withCompositions(own, curated, sources.catalogue.filter(isComposedTrack)) : own;
}

export function applyScheduleNow(
  now: Date,
  lastStartedId: string | null,
  sources: ScheduleSources,
  player: SchedulePlayerPort,
): ScheduleApplication {
  if (now.getHours() === 0) return { outcome: { kind: 'day-ended' }, lastStartedId: null };
  const set = sources.getSetForDay(dayIndexOf(now));
  if (!set) return { outcome: { kind: 'no-set', notice: NO_SCHEDULE_TODAY }, lastStartedId };

  const slotPlaylistId = set.grid[hourKeyOf(now)] ?? '';
  if (slotPlaylistId === '' || slotPlaylistId === lastStartedId) {
    return { outcome: { kind: 'unchanged', slotPlaylistId: slotPlaylistId || null }, lastStartedId };
  }
  const tracks = resolveScheduledTracks(slotPlaylistId, sources);
  if (tracks.length === 0) return { outcome: { kind: 'unchanged', slotPlaylistId: null }, lastStartedId };

  player.setPlaylist(tracks);
  player.playTrack(tracks[0], tracks, 0);
  return { outcome: { kind: 'started', playlistId: slotPlaylistId, tracks }, lastStartedId: slotPlaylistId };
}

/**
 * When the slot of `now` holds `playlistId`, the end of the run of consecutive slots that hold it (the
 * start of the first later hour that does not); otherwise null.
 */
export function endOfPlaylistRun(set: ScheduleSet | null, now: Date, playlistId: string): Date | null {
  if (!set) return null;
  const first = SCHEDULE_SLOTS.indexOf(hourKeyOf(now));
  if (first < 0 || set.grid[SCHEDULE_SLOTS[first]] !== playlistId) return null;
  let last = first;
  while (last + 1 < SCHEDULE_SLOTS.length && set.grid[SCHEDULE_SLOTS[last + 1]] === playlistId) last++;
  const endHour = Number(SCHEDULE_SLOTS[last].slice(0, 2)) + 1;
  return new Date(now.getFullYear(), now.getMonth(), now.getDate(), endHour, 0, 0, 0);
}
