/**
 * Tracks composed on this computer are unknown to the hosted service and stay on it: nothing that names
 * one (a like, a playback record, a listening record, a usage event) is sent. These helpers find such a
 * name in what is about to go out.
 */
import { isComposedId } from '../../core/composed/composedTrack';

/** Keys that name tracks ("trackId", "track_id", "historyTrackIds", "playlistId"…). */
const TRACK_KEY = /track|playlist/i;

/** True when `value` names a composed track under a track key, at any depth. */
export function namesComposedTrack(value: unknown, underTrackKey = false): boolean {
  if (underTrackKey && isComposedId(value)) return true;
  if (Array.isArray(value)) return value.some((item) => namesComposedTrack(item, underTrackKey));
  if (typeof value === 'object' && value !== null) {
    return Object.entries(value).some(([key, item]) => namesComposedTrack(item, TRACK_KEY.test(key)));
  }
  return false;
}

/** The ids the service may see: the catalogue's. */
export function serviceTrackIds(ids: readonly number[]): number[] {
  return ids.filter((id) => !isComposedId(id));
}
