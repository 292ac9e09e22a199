// The rows of the queue drawer: the user's queue (sortable), the upcoming list entries and the recent ones.
import { DndContext, KeyboardSensor, PointerSensor, useSensor, useSensors, type DragEndEvent } from '@dnd-kit/core';
import { SortableContext, sortableKeyboardCoordinates, useSortable, verticalListSortingStrategy } from '@dnd-kit/sortable';
import { CSS } from '@dnd-kit/utilities';
import { GripVertical, Play, X } from 'lucide-react';
import type { Track } from '../../core/tracks';
import { dropOverEntryOnly } from '../components/dropCollisions';
import { PlaylistCover } from '../components/PlaylistCover';
import { queueEntryIds, reorderQueue } from './queueModel';
import { NewCompositionMark } from '../components/NewCompositionMark';

/** A pointer drag starts after 6 px of movement, so a click on the grip stays a click. */
export const QUEUE_POINTER_ACTIVATION = { distance: 6 } as const;

function TrackText({ track }: { track: Track }) {
  return (
    <span className="queue-row__text">
      <span className="queue-row__title">
        {track.title}
        <NewCompositionMark track={track} />
      </span>
      <span className="queue-row__artist">{track.artist}</span>
    </span>
  );
}

function TrackButton({ track, label, onPlay }: { track: Track; label: string; onPlay: () => void }) {
  return (
    <button type="button" className="queue-row__play" aria-label={label} onClick={onPlay}>
      <PlaylistCover cover={track.cover} name={track.title} size={44} />
      <TrackText track={track} />
      <Play className="queue-row__symbol" size={16} aria-hidden="true" />
    </button>
  );
}

interface QueueEntryProps {
  id: string;
  track: Track;
  onPlay: () => void;
  onRemove: () => void;
}

function QueueEntry({ id, track, onPlay, onRemove }: QueueEntryProps) {
  const { attributes, listeners, setNodeRef, setActivatorNodeRef, transform, transition, isDragging } = useSortable({ id });
  return (
    <li
      ref={setNodeRef}
      className={isDragging ? 'queue-row queue-row--dragging' : 'queue-row'}
      style={{
        transform: CSS.Transform.toString(transform),
        transition,
        opacity: isDragging ? 0.5 : undefined,
        zIndex: isDragging ? 1 : undefined,
      }}
    >
      <button type="button" ref={setActivatorNodeRef} className="queue-row__grip" {...attributes} {...listeners} aria-label="Réorganiser">
        <GripVertical size={16} aria-hidden="true" />
      </button>
      <TrackButton track={track} label={`Lire ${track.title} maintenant`} onPlay={onPlay} />
      <button type="button" className="queue-row__remove" aria-label={`Retirer ${track.title} de la file`} onClick={onRemove}>
        <X size={16} aria-hidden="true" />
      </button>
    </li>
  );
}

export interface SortableQueueProps {
  queue: readonly Track[];
  onReorder: (queue: Track[]) => void;
  onPlay: (position: number) => void;
  onRemove: (track: Track) => void;
}

export function SortableQueue({ queue, onReorder, onPlay, onRemove }: SortableQueueProps) {
  const sensors = useSensors(
    useSensor(PointerSensor, { activationConstraint: QUEUE_POINTER_ACTIVATION }),
    useSensor(KeyboardSensor, { coordinateGetter: sortableKeyboardCoordinates }),
  );
  const ids = queueEntryIds(queue);
  const onDragEnd = ({ active, over }: DragEndEvent) => {
    const next = reorderQueue(queue, String(active.id), over ? String(over.id) : null);
    if (next) onReorder(next);
  };
  return (
    <DndContext sensors={sensors} collisionDetection={dropOverEntryOnly} onDragEnd={onDragEnd}>
      <SortableContext items={ids} strategy={verticalListSortingStrategy}>
        <ul className="queue-list" data-testid="queue-list">
          {queue.map((track, position) => (
            <QueueEntry
              key={ids[position]}
              id={ids[position]}
              track={track}
              onPlay={() => onPlay(position)}
              onRemove={() => onRemove(track)}
            />
          ))}
        </ul>
      </SortableContext>
    </DndContext>
  );
}

export function UpcomingList({ tracks, onPlay }: { tracks: readonly Track[]; onPlay: (position: number) => void }) {
  return (
    <ul className="queue-list" data-testid="upcoming-list">
      {tracks.map((track, position) => (
        <li key={`${position}-${track.id}`} className="queue-row">
          <TrackButton track={track} label={`Lire ${track.title}`} onPlay={() => onPlay(position)} />
        </li>
      ))}
    </ul>
  );
}

export function RecentList({ tracks }: { tracks: readonly Track[] }) {
  return (
    <ul className="queue-list queue-list--recent" data-testid="recent-list">
      {tracks.map((track) => (
        <li key={track.id} className="queue-row queue-row--recent">
          <PlaylistCover cover={track.cover} name={track.title} size={44} />
          <TrackText track={track} />
        </li>
      ))}
    </ul>
  );
}
