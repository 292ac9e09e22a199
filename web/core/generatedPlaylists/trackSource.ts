/**
 * The tracks the playlists generated on this computer are made from: the catalogue's, plus whatever the
 * source the shell connects gives (the tracks composed on this computer). Without a connected source,
 * the catalogue alone.
 */
import { TRACKS, type Track } from '../tracks';

/** Every track the page can play now; the catalogue's may or may not be among them. */
export type TrackSource = () => readonly Track[];

const catalogueOnly: TrackSource = () => TRACKS;
let source: TrackSource = catalogueOnly;

/** Connects the source of tracks; returns the way back to the catalogue alone. */
export function connectGeneratingTrackSource(next: TrackSource): () => void {
  source = next;
  return () => {
    if (source === next) source = catalogueOnly;
  };
}

/** The catalogue's tracks, then the source's others, each id once. A failing source gives the catalogue. */
export function generatingTracks(): Track[] {
  let extra: readonly Track[] = [];
  try {
    extra = source();
  } catch (error) {
    console.error('[generatedPlaylists] track source failed:', error);
  }
  const seen = new Set(TRACKS.map((track) => track.id));
  const tracks = [...TRACKS];
  for (const track of Array.isArray(extra) ? extra : []) {
    if (track && typeof track.id === 'number' && !seen.has(track.id)) {
      seen.add(track.id);
      tracks.push(track);
    }
  }
  return tracks;
}
