/**
 * What the queue drawer shows and how its actions reshape the queue, as plain functions of the player's
 * state: the subtitle, the upcoming list entries, jumping into the queue, and drag-and-drop reordering.
 */
import { arrayMove } from '@dnd-kit/sortable';
import type { Track } from '../../core/tracks';

/** How many upcoming list entries the drawer shows after the queue. */
export const UPCOMING_LIMIT = 30;

export function queueSubtitle(count: number): string {
  if (count <= 0) return 'Aucun morceau en attente';
  return count === 1 ? '1 morceau à venir' : `${count} morceaux à venir`;
}

/** The list entries after the current one, at most `limit`; empty when the current entry is the last. */
export function upcomingTracks(playlist: readonly Track[], currentIndex: number, limit = UPCOMING_LIMIT): Track[] {
  return playlist.slice(currentIndex + 1, currentIndex + 1 + limit);
}

export interface QueueJump {
  /** The list to play, the chosen track first. */
  list: Track[];
  /** What stays queued afterwards. */
  queue: Track[];
}

/**
 * Jumping to queue position `position`: the queue from there on becomes the list (the chosen track at its
 * start) and the entries after the chosen one stay queued; the entries before it are dropped.
 */
export function jumpIntoQueue(queue: readonly Track[], position: number): QueueJump {
  const list = queue.slice(position);
  return { list, queue: list.slice(1) };
}

/**
 * Stable ids for the sortable entries. A track may be queued more than once, so each entry is named by its
 * track id and its occurrence among the entries of that track ("7:0", "7:1").
 */
export function queueEntryIds(queue: readonly Track[]): string[] {
  const seen = new Map<number, number>();
  return queue.map((track) => {
    const occurrence = seen.get(track.id) ?? 0;
    seen.set(track.id, occurrence + 1);
    return `${track.id}:${occurrence}`;
  });
}

/**
 * The queue after dropping entry `activeId` over entry `overId` (the entries between shift by one), or null
 * when the drop changes nothing: dropped on itself, outside the list or over an unknown entry.
 */
export function reorderQueue(queue: readonly Track[], activeId: string, overId: string | null): Track[] | null {
  if (overId === null || overId === activeId) return null;
  const ids = queueEntryIds(queue);
  const from = ids.indexOf(activeId);
  const to = ids.indexOf(overId);
  if (from < 0 || to < 0) return null;
  return arrayMove([...queue], from, to);
}
