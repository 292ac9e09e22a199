/**
 * The catalogue of tracks composed on this computer, as the host lists them (`composer.list`), read at
 * start and again on each `composer:tracks-changed`, with the composer's settings and the page's
 * instructions to it. Outside the desktop host nothing is asked and there are no composed tracks.
 */
import { create } from 'zustand';
import {
  composedTrackPlayed,
  keepComposedTracks,
  listComposedTracks,
  onComposedTracksChanged,
  removeAllComposedTracks,
  setComposerCap,
  setComposerEnabled,
  type ComposerListing,
  type ComposerState,
} from '../../bridge/composer';
import { isDesktopHost } from '../../bridge/detect';
import { connectGeneratingTrackSource } from '../generatedPlaylists/trackSource';
import { allTracks, setComposedTracks, type Track } from '../tracks';
import { isComposedId, toComposedTracks, type ComposedTrack } from './composedTrack';
import { withCompositions, type PlaylistFit } from './playlistCompositions';

/** The smallest disk cap the host accepts. */
export const MIN_COMPOSER_CAP_BYTES = 100_000_000;
export const DEFAULT_COMPOSER_CAP_BYTES = 2_000_000_000;

const STATES: readonly ComposerState[] = ['composing', 'waiting', 'paused_busy', 'paused_battery', 'paused_disk_full', 'off'];
const LOG = '[composer]';

export interface ComposedCatalogueState {
  /** True once the host has answered a listing (never outside the host). */
  available: boolean;
  enabled: boolean;
  state: ComposerState;
  bytesUsed: number;
  capBytes: number;
  /** The composed tracks the page plays and lists, oldest first: none while composing is off. */
  tracks: readonly ComposedTrack[];
  /** How many composed tracks the host keeps on disk (also while composing is off). */
  storedCount: number;
  /** The catalogue followed by the composed tracks (the catalogue alone while there are none). */
  catalogue: readonly Track[];
}

const INITIAL: ComposedCatalogueState = {
  available: false,
  enabled: true,
  state: 'off',
  bytesUsed: 0,
  capBytes: DEFAULT_COMPOSER_CAP_BYTES,
  tracks: [],
  storedCount: 0,
  catalogue: allTracks(),
};

export const useComposedCatalogue = create<ComposedCatalogueState>()(() => INITIAL);

const count = (value: unknown, fallback: number): number =>
  typeof value === 'number' && Number.isFinite(value) && value >= 0 ? value : fallback;

/** Takes a host listing (read defensively: a field it lacks keeps its default). */
export function applyComposerListing(listing: Partial<ComposerListing> | Record<string, unknown> | null | undefined): void {
  const answer = (listing ?? {}) as Partial<ComposerListing>;
  const stored = toComposedTracks(answer.tracks);
  const enabled = typeof answer.enabled === 'boolean' ? answer.enabled : true;
  // Composing switched off, the player is the catalogue's alone again; the files stay on disk for the day
  // it is switched back on.
  const tracks = enabled ? stored : [];
  setComposedTracks(tracks);
  useComposedCatalogue.setState({
    available: true,
    enabled,
    state: STATES.includes(answer.state as ComposerState) ? (answer.state as ComposerState) : 'off',
    bytesUsed: count(answer.bytes_used, 0),
    capBytes: count(answer.cap_bytes, DEFAULT_COMPOSER_CAP_BYTES),
    tracks,
    storedCount: stored.length,
    catalogue: allTracks(),
  });
}

/** Back to no composed track (tests; a page without the host). */
export function resetComposedCatalogue(): void {
  setComposedTracks([]);
  lastKept = null;
  useComposedCatalogue.setState({ ...INITIAL, catalogue: allTracks() }, true);
}

let refreshing: Promise<void> | null = null;
let refreshAgain = false;

/** Reads the host's listing again; a change announced during a read is read once more after it. */
export function refreshComposedCatalogue(): Promise<void> {
  if (refreshing) {
    refreshAgain = true;
    return refreshing;
  }
  refreshing = (async () => {
    do {
      refreshAgain = false;
      try {
        applyComposerListing(await listComposedTracks());
      } catch (error) {
        console.warn(LOG, 'could not read the composed tracks:', error);
      }
    } while (refreshAgain);
  })().finally(() => {
    refreshing = null;
  });
  return refreshing;
}

/**
 * Inside the host: reads the listing now and on every change the host announces. Returns the stop.
 * Elsewhere it does nothing.
 */
export function startComposedCatalogue(): () => void {
  if (!isDesktopHost()) return () => {};
  // The playlists generated on this computer are made from the composed tracks too.
  const disconnectGenerating = connectGeneratingTrackSource(() => useComposedCatalogue.getState().tracks);
  let stopped = false;
  let unlisten: (() => Promise<void>) | null = null;
  onComposedTracksChanged(() => {
    if (!stopped) void refreshComposedCatalogue();
  }).then(
    (end) => {
      if (stopped) void end().catch(() => {});
      else unlisten = end;
    },
    (error: unknown) => console.warn(LOG, 'could not follow the composer:', error),
  );
  void refreshComposedCatalogue();
  return () => {
    stopped = true;
    disconnectGenerating();
    void unlisten?.().catch(() => {});
  };
}

async function instruct(what: string, call: () => Promise<unknown>): Promise<boolean> {
  try {
    await call();
    return true;
  } catch (error) {
    console.warn(LOG, `${what} failed:`, error);
    return false;
  }
}

export async function setCompositionEnabled(enabled: boolean): Promise<void> {
  const before = useComposedCatalogue.getState().enabled;
  useComposedCatalogue.setState({ enabled });
  if (!(await instruct('set_enabled', () => setComposerEnabled(enabled)))) {
    useComposedCatalogue.setState({ enabled: before });
    return;
  }
  await refreshComposedCatalogue();
}

export async function setCompositionCap(bytes: number): Promise<void> {
  const capBytes = Math.max(MIN_COMPOSER_CAP_BYTES, Math.round(bytes));
  const before = useComposedCatalogue.getState().capBytes;
  useComposedCatalogue.setState({ capBytes });
  if (!(await instruct('set_cap', () => setComposerCap(capBytes)))) useComposedCatalogue.setState({ capBytes: before });
}

let lastKept: string | null = null;

/**
 * Tells the host which composed tracks to keep whatever the disk cap (the catalogue's ids in the list
 * are left out). The same set is sent once.
 */
export async function keepCompositions(ids: Iterable<number>): Promise<void> {
  const composed = [...new Set([...ids].filter(isComposedId))].sort((a, b) => a - b);
  const key = composed.join(',');
  if (key === lastKept) return;
  lastKept = key;
  if (!(await instruct('keep', () => keepComposedTracks(composed)))) lastKept = null;
}

/** Tells the host a composed track started playing (catalogue tracks are not its business). */
export async function compositionPlayed(id: number): Promise<void> {
  if (!isComposedId(id)) return;
  await instruct('played', () => composedTrackPlayed(id));
}

/** Removes every composed track but `keep`; resolves to how many went, then reads the listing again. */
export async function removeAllCompositions(keep: Iterable<number>): Promise<number> {
  const kept = [...new Set([...keep].filter(isComposedId))];
  const removed = await removeAllComposedTracks(kept);
  await refreshComposedCatalogue();
  return removed;
}

/** What a curated playlist plays now: its own tracks, then the compositions that fit it. */
export function curatedPlayList(own: readonly Track[], playlist: PlaylistFit): Track[] {
  return withCompositions(own, playlist, useComposedCatalogue.getState().tracks);
}

/** The catalogue and the composed tracks, for views that list them. */
export function useAllTracks(): readonly Track[] {
  return useComposedCatalogue((state) => state.catalogue);
}

/** The composed tracks, oldest first. */
export function useComposedTracks(): readonly ComposedTrack[] {
  return useComposedCatalogue((state) => state.tracks);
}
