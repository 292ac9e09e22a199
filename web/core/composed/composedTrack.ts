/**
 * Tracks composed on this computer by the host: their ids, how a host description becomes one of the
 * page's `Track`s, and how long a composition counts as new.
 */
import type { HostComposedTrack } from '../../bridge/composer';
import { GENRES, type GenreId, type Track } from '../tracks';

/** Composed ids are `1e12 + style * 1e10 + seed`: far above the catalogue's, and safe integers. */
export const COMPOSED_ID_BASE = 1_000_000_000_000;
const STYLE_SPAN = 10_000_000_000;
const STYLE_COUNT = 11;

/** A composition counts as new for a day after it was composed. */
export const NEW_COMPOSITION_MS = 24 * 60 * 60 * 1000;

export const COMPOSED_ARTIST = 'Calmeria AI';

/** A composed track: a catalogue `Track` that also says when it was composed. */
export interface ComposedTrack extends Track {
  /** Milliseconds since the epoch. */
  readonly composedAt: number;
  /** The composer's style ("bossa_nova"). */
  readonly style: string;
}

export function isComposedId(id: unknown): id is number {
  return (
    typeof id === 'number' &&
    Number.isSafeInteger(id) &&
    id > COMPOSED_ID_BASE &&
    id < COMPOSED_ID_BASE + STYLE_COUNT * STYLE_SPAN &&
    (id - COMPOSED_ID_BASE) % STYLE_SPAN !== 0
  );
}

export function isComposedTrack(track: Track | null | undefined): track is ComposedTrack {
  return !!track && isComposedId(track.id) && typeof (track as Partial<ComposedTrack>).composedAt === 'number';
}

/** True while a composed track is less than a day old at `now`; never for a catalogue track. */
export function isNewComposition(track: Track, now: number): boolean {
  if (!isComposedTrack(track)) return false;
  const age = now - track.composedAt;
  return age >= 0 && age < NEW_COMPOSITION_MS;
}

const GENRE_IDS: ReadonlySet<string> = new Set(GENRES.map((genre) => genre.id).filter((id) => id !== 'all'));

const text = (value: unknown): string => (typeof value === 'string' ? value : '');
const finiteOr = (value: unknown, fallback: number): number => (typeof value === 'number' && Number.isFinite(value) ? value : fallback);

/**
 * The page's track for a host description, or null when it cannot be played or shown (an id outside the
 * composed range, a file elsewhere than `/composed/<id>.mp3`, no title, a genre the page does not know).
 * The cover is empty: covers draw the title's gradient.
 */
export function toComposedTrack(host: HostComposedTrack): ComposedTrack | null {
  const loose = host as unknown as Record<string, unknown>;
  const id = loose.id;
  if (!isComposedId(id)) return null;
  const file = text(loose.file);
  if (file !== `/composed/${id}.mp3`) return null;
  const title = text(loose.title).trim();
  const genre = text(loose.genre);
  if (!title || !GENRE_IDS.has(genre)) return null;
  const duration = finiteOr(loose.duration, 0);
  if (duration <= 0) return null;
  return Object.freeze({
    id,
    title,
    artist: text(loose.artist) || COMPOSED_ARTIST,
    genre: genre as GenreId,
    subgenre: text(loose.subgenre),
    duration,
    bpm: finiteOr(loose.bpm, 0),
    energy: finiteOr(loose.energy, 0),
    key: text(loose.key),
    camelot: text(loose.camelot),
    brightness: finiteOr(loose.brightness, 0),
    file,
    cover: '',
    composedAt: finiteOr(loose.composed_at, 0),
    style: text(loose.style),
  });
}

/** The tracks of a host listing, in its order (oldest first), without duplicates or unusable entries. */
export function toComposedTracks(list: unknown): ComposedTrack[] {
  if (!Array.isArray(list)) return [];
  const seen = new Set<number>();
  const tracks: ComposedTrack[] = [];
  for (const entry of list) {
    if (typeof entry !== 'object' || entry === null) continue;
    const track = toComposedTrack(entry as HostComposedTrack);
    if (!track || seen.has(track.id)) continue;
    seen.add(track.id);
    tracks.push(track);
  }
  return tracks;
}
