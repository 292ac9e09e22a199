import { closestCenter, pointerWithin, type CollisionDetection } from '@dnd-kit/core';

/**
 * For sortable lists: a pointer or touch drop counts only over an entry, so that letting go outside the
 * list changes nothing (the closest entry would otherwise always win); the keyboard moves from entry to
 * entry.
 */
export const dropOverEntryOnly: CollisionDetection = (args) => (args.pointerCoordinates ? pointerWithin(args) : closestCenter(args));
