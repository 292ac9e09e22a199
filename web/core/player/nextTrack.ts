/**
 * What plays next: the preview asked for by the engine's crossfade (and the preloading), and the choice
 * made when the player advances. Pure functions over a snapshot of the player; the first rule that
 * applies wins.
 */
import type { Track } from '../tracks';
import type { PlayMode, RepeatMode } from './modes';

export interface NextTrackContext {
  playlist: readonly Track[];
  index: number;
  queue: readonly Track[];
  mode: PlayMode;
  repeat: RepeatMode;
  /** The service's smart pick, when it sent one for the current track. */
  serverPick: Track | null;
  /** The local smart pick over the catalogue (exploration on or off); asked only when needed. */
  localPick: (exploration: boolean) => Track | null;
  /**
   * A list on repeat, at its end: a track to go on with instead of starting over (a composition it has
   * not played yet), or none. Asked only there.
   */
  continuation?: () => Track | null;
}

/** The track a crossfade would lead into, or nothing (repeat-one and shuffle never crossfade). */
export function previewNext(ctx: NextTrackContext): Track | null {
  const { playlist, index, queue, mode, repeat } = ctx;
  if (repeat === 'one') return null;
  if (queue.length > 0) return queue[0];
  if (mode === 'shuffle') return null;
  if (index < playlist.length - 1) return playlist[index + 1] ?? null;
  if (mode === 'smart') return ctx.serverPick ?? ctx.localPick(false);
  if (repeat === 'all' && playlist.length > 0) return ctx.continuation?.() ?? playlist[0];
  return null;
}

export type NextChoice =
  /** Take the queue's first entry, insert it after the current index and move there. */
  | { kind: 'queue'; track: Track; index: number; playlist: Track[]; queue: Track[] }
  /** Move to another entry of the playlist. */
  | { kind: 'index'; track: Track; index: number }
  /** Smart mode, or a list on repeat going on: append a track to the playlist and move there. */
  | { kind: 'append'; track: Track; index: number; playlist: Track[]; usedServerPick: boolean }
  /** Smart mode found nothing: nothing changes. */
  | { kind: 'none'; usedServerPick: boolean }
  /** The end of the list: playback stops. */
  | { kind: 'stop' };

export interface AdvanceOptions {
  random: () => number;
  /** The track a finished crossfade brought in, when the advance follows one. */
  crossfadeTrack?: Track | null;
}

export function chooseNext(ctx: NextTrackContext, { random, crossfadeTrack = null }: AdvanceOptions): NextChoice {
  const { playlist, index: i, queue, mode, repeat } = ctx;
  const n = playlist.length;
  if (queue.length > 0) {
    const [track, ...rest] = queue;
    const nextPlaylist = [...playlist.slice(0, i + 1), track, ...playlist.slice(i + 1)];
    return { kind: 'queue', track, index: i + 1, playlist: nextPlaylist, queue: rest };
  }
  if (mode === 'shuffle' && n > 1) {
    let r = Math.min(n - 1, Math.floor(random() * n));
    if (r === i) r = (r + 1) % n;
    return { kind: 'index', track: playlist[r], index: r };
  }
  if (i < n - 1) return { kind: 'index', track: playlist[i + 1], index: i + 1 };
  if (mode === 'smart') {
    const usedServerPick = crossfadeTrack !== null || ctx.serverPick !== null;
    const track = crossfadeTrack ?? ctx.serverPick ?? ctx.localPick(true);
    if (!track) return { kind: 'none', usedServerPick };
    return { kind: 'append', track, index: n, playlist: [...playlist, track], usedServerPick };
  }
  if (repeat === 'all' && n > 0) {
    // After a crossfade the deck already plays what the preview chose: a track from outside goes on the list.
    const outside = crossfadeTrack && !playlist.some((track) => track.id === crossfadeTrack.id) ? crossfadeTrack : null;
    const track = crossfadeTrack ? outside : (ctx.continuation?.() ?? null);
    if (track) return { kind: 'append', track, index: n, playlist: [...playlist, track], usedServerPick: false };
    return { kind: 'index', track: playlist[0], index: 0 };
  }
  return { kind: 'stop' };
}
