/**
 * The playlists the service generates at the end of the onboarding, as the last step shows them: the cover
 * gradient of each, its badge, its track count line, and which one is the "signature" that previews itself.
 */
import { getTrackById, type Track } from '../tracks';

export type MadeForYouAxisKind = 'signature' | 'discoveries' | 'wildcard' | 'heures_creuses';

/** One playlist of the service's answer to `playlists.generateMadeForYou`. */
export interface GeneratedPlaylist {
  id: string;
  name: string;
  trackIds: number[];
  trackCount: number;
  axes: { kind: MadeForYouAxisKind; daypart?: string };
}

const DAYPART_LABELS: Readonly<Record<string, string>> = Object.freeze({
  morning: 'Matin',
  lunch: 'Midi',
  afternoon: 'Après-midi',
  evening: 'Soir',
  late_night: 'Nuit',
});

const KIND_LABELS: Readonly<Record<string, string>> = Object.freeze({
  signature: 'Signature',
  discoveries: 'Découvertes',
  wildcard: 'Surprise',
  heures_creuses: 'Heures Creuses',
});

/** The daypart's label when known, else the kind's label, else the kind itself. */
export function badgeLabel(axes: GeneratedPlaylist['axes'] | undefined): string {
  const daypart = axes?.daypart ? DAYPART_LABELS[axes.daypart] : undefined;
  if (daypart) return daypart;
  const kind = axes?.kind ?? '';
  return KIND_LABELS[kind] ?? kind;
}

export function trackCountLabel(count: number): string {
  return `${count} titre${count === 1 ? '' : 's'}`;
}

/**
 * A stable gradient for a generated playlist's id: a 31-multiplier hash over the UTF-16 code units, kept
 * to a signed 32-bit integer, gives the hue.
 */
export function generatedCoverGradient(id: string): string {
  if (id === '') return 'linear-gradient(135deg, hsl(220, 55%, 45%), hsl(280, 65%, 35%))';
  let hash = 0;
  for (let i = 0; i < id.length; i++) hash = (Math.imul(hash, 31) + id.charCodeAt(i)) | 0;
  const hue = Math.abs(hash) % 360;
  return `linear-gradient(135deg, hsl(${hue}, 55%, 45%), hsl(${(hue + 60) % 360}, 65%, 35%))`;
}

/** The first playlist of kind `signature` without a daypart, else the first playlist. */
export function signaturePlaylist(playlists: readonly GeneratedPlaylist[]): GeneratedPlaylist | null {
  return playlists.find((p) => p.axes?.kind === 'signature' && !p.axes.daypart) ?? playlists[0] ?? null;
}

/** The playlist's tracks found in the catalogue, in its order. */
export function resolvedTracks(playlist: GeneratedPlaylist | null): Track[] {
  if (!playlist || !Array.isArray(playlist.trackIds)) return [];
  return playlist.trackIds.flatMap((id) => {
    const track = getTrackById(id);
    return track ? [track] : [];
  });
}
