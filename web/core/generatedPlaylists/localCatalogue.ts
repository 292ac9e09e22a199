/**
 * The catalogue generated on this computer, kept for the night (`calmeria:generated-catalogue`): it is
 * made again when the local date changes, and once more on the day the first composed tracks arrive
 * (the night's catalogue was then made from the catalogue's tracks alone). Otherwise the day keeps its
 * playlists, whatever tracks arrive meanwhile. The pins live beside it (`calmeria:generated-pins`).
 */
import { readKey, STORAGE_KEYS } from '../storage/keys';
import { writeJson } from '../storage/storage';
import { isPlainObject } from '../storage/values';
import type { Track } from '../tracks';
import { assembleCatalogue, GENERATED_ID_PREFIX, type LocalGeneratedPlaylist } from './assembleCatalogue';
import { nightOf } from './selection';
import { isComposedId } from '../composed/composedTrack';
import { generatingTracks } from './trackSource';

const TAG = '[generatedPlaylists]';

interface StoredNight {
  night: string;
  withComposed: boolean;
  playlists: LocalGeneratedPlaylist[];
}

function isStoredPlaylist(value: unknown): value is LocalGeneratedPlaylist {
  return (
    isPlainObject(value) &&
    typeof value.id === 'string' &&
    value.id.startsWith(GENERATED_ID_PREFIX) &&
    typeof value.name === 'string' &&
    Array.isArray(value.trackIds) &&
    value.trackIds.every((id) => typeof id === 'number' && Number.isInteger(id)) &&
    isPlainObject(value.axes)
  );
}

function readStoredNight(): StoredNight | null {
  const stored = readKey('generatedCatalogue');
  if (!stored || typeof stored.night !== 'string' || !Array.isArray(stored.playlists)) return null;
  const playlists = stored.playlists.filter(isStoredPlaylist);
  if (playlists.length === 0) return null;
  return { night: stored.night, withComposed: stored.withComposed === true, playlists };
}

/** The night's playlists: the kept ones when they still hold, else made now from `tracks` and kept. */
export function localCatalogue(now: Date = new Date(), tracks: readonly Track[] = generatingTracks()): LocalGeneratedPlaylist[] {
  const night = nightOf(now);
  const withComposed = tracks.some((track) => isComposedId(track.id));
  const stored = readStoredNight();
  if (stored && stored.night === night && (stored.withComposed || !withComposed)) return stored.playlists;
  const playlists = assembleCatalogue(tracks, night);
  writeJson(STORAGE_KEYS.generatedCatalogue, { night, withComposed, playlists } satisfies StoredNight, TAG);
  return playlists;
}

export function isLocalGeneratedId(id: string): boolean {
  return id.startsWith(GENERATED_ID_PREFIX);
}

/** One playlist of the night's catalogue by id, or null (also for every id not made here). */
export function findLocalGeneratedPlaylist(id: string, now: Date = new Date()): LocalGeneratedPlaylist | null {
  if (!isLocalGeneratedId(id)) return null;
  return localCatalogue(now).find((playlist) => playlist.id === id) ?? null;
}

/**
 * The playable tracks of a generated playlist, in its order: those the track source still has (a composed
 * track may have been removed since the night began).
 */
export function localGeneratedTracks(
  playlist: Pick<LocalGeneratedPlaylist, 'trackIds'>,
  tracks: readonly Track[] = generatingTracks(),
): Track[] {
  const byId = new Map(tracks.map((track) => [track.id, track]));
  return playlist.trackIds.flatMap((id) => {
    const track = byId.get(id);
    return track ? [track] : [];
  });
}

export function pinnedGeneratedIds(): ReadonlySet<string> {
  return new Set(readKey('generatedPins'));
}

/** Pins a generated playlist first (position 1) or unpins it. Returns whether the storage took it. */
export function setGeneratedPin(playlistId: string, pinned: boolean): boolean {
  const pins = readKey('generatedPins').filter((id) => id !== playlistId);
  if (pinned) pins.unshift(playlistId);
  return writeJson(STORAGE_KEYS.generatedPins, pins, TAG);
}
