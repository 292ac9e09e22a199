/**
 * The host's composer: the tracks it composed on this computer, its state and the page's instructions to
 * it (keep these, this one was played, remove the rest). Outside the host every call fails.
 */
import { HOST_EVENTS, HOST_SERVICES } from './hostCalls';
import { hostInvoke, hostListen, type Unlisten } from './ipc';

export type ComposerState = 'composing' | 'waiting' | 'paused_busy' | 'paused_battery' | 'paused_disk_full' | 'off';

/** One composed track as the host describes it. */
export interface HostComposedTrack {
  id: number;
  title: string;
  artist: string;
  genre: string;
  subgenre: string;
  bpm: number;
  key: string;
  camelot: string;
  energy: number;
  brightness: number;
  /** Real length in seconds. */
  duration: number;
  /** "/composed/<id>.mp3" on the page's own scheme. */
  file: string;
  /** Milliseconds since the epoch. */
  composed_at: number;
  /** The style's snake_case name ("bossa_nova"). */
  style: string;
}

export interface ComposerListing {
  enabled: boolean;
  state: ComposerState;
  bytes_used: number;
  cap_bytes: number;
  /** Oldest first. */
  tracks: HostComposedTrack[];
}

export function listComposedTracks(): Promise<ComposerListing> {
  return hostInvoke<ComposerListing>(HOST_SERVICES.composerList);
}

export async function setComposerEnabled(enabled: boolean): Promise<void> {
  await hostInvoke(HOST_SERVICES.composerSetEnabled, { enabled });
}

export async function setComposerCap(bytes: number): Promise<void> {
  await hostInvoke(HOST_SERVICES.composerSetCap, { bytes });
}

/** The page's whole set of composed ids to keep (liked, or in one of the shop's playlists). */
export async function keepComposedTracks(ids: readonly number[]): Promise<void> {
  await hostInvoke(HOST_SERVICES.composerKeep, { ids: [...ids] });
}

export async function composedTrackPlayed(id: number): Promise<void> {
  await hostInvoke(HOST_SERVICES.composerPlayed, { id });
}

/** Removes every composed track not in `keep`; resolves to how many were removed. */
export async function removeAllComposedTracks(keep: readonly number[]): Promise<number> {
  const answer = await hostInvoke<{ removed?: unknown } | null>(HOST_SERVICES.composerRemoveAll, { keep: [...keep] });
  return typeof answer?.removed === 'number' ? answer.removed : 0;
}

/** Calls `handler` whenever the host's list, space used or state changes. */
export function onComposedTracksChanged(handler: () => void): Promise<Unlisten> {
  return hostListen(HOST_EVENTS.composerTracksChanged, () => handler());
}
