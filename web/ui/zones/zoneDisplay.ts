// What a zone card shows: the live state of a service zone over its record, every value checked,
// since the hub's messages are taken as they come.
import type { ZoneLiveState } from '../../account/zones/zoneConnection';
import { clampVolume, DEFAULT_ZONE_VOLUME, type Zone } from '../../core/zones/zoneRecord';

export interface ZoneDisplay {
  volume: number;
  isPlaying: boolean;
  currentTrackId: number | null;
  /** The assigned ambiance's zone function, or null when none is assigned. */
  ambiance: string | null;
}

/** Longest name part of an accessible label (a name may be thousands of characters long). */
const LABEL_NAME_LENGTH = 60;

export function displayZone(zone: Zone, live: ZoneLiveState | null): ZoneDisplay {
  const liveTrack = live?.currentTrackId;
  return {
    volume: clampVolume(live?.volume) ?? clampVolume(zone.volume) ?? DEFAULT_ZONE_VOLUME,
    isPlaying: typeof live?.isPlaying === 'boolean' ? live.isPlaying : zone.isPlaying === true,
    currentTrackId: typeof liveTrack === 'number' && Number.isSafeInteger(liveTrack) && liveTrack >= 0 ? liveTrack : zone.currentTrackId,
    ambiance: live?.moodArc ? String(live.moodArc.zoneFunction ?? '') : null,
  };
}

/** The name as shown: "Zone sans nom" for an empty one. */
export function zoneName(zone: Pick<Zone, 'name'>): string {
  return zone.name.trim() === '' ? 'Zone sans nom' : zone.name;
}

/** The name for accessible labels, cut short with an ellipsis. */
export function zoneLabelName(zone: Pick<Zone, 'name'>): string {
  const name = zoneName(zone);
  return name.length > LABEL_NAME_LENGTH ? `${name.slice(0, LABEL_NAME_LENGTH - 1)}…` : name;
}

export function volumePercent(volume: number): string {
  return `${Math.round(volume * 100)}%`;
}
