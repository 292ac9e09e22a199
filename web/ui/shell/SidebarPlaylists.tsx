// The user's playlists in the sidebar, reordered by dragging their handles (pointer, touch or keyboard).
import {
  DndContext,
  KeyboardSensor,
  PointerSensor,
  TouchSensor,
  useSensor,
  useSensors,
  type DragEndEvent,
} from '@dnd-kit/core';
import { arrayMove, SortableContext, sortableKeyboardCoordinates, useSortable, verticalListSortingStrategy } from '@dnd-kit/sortable';
import { CSS } from '@dnd-kit/utilities';
import { GripVertical } from 'lucide-react';
import { Link } from 'react-router';
import { dropOverEntryOnly } from '../components/dropCollisions';
import { PlaylistCover } from '../components/PlaylistCover';
import type { SidebarPlaylist } from './libraryPort';

/** A pointer drag starts after 6 px; a touch drag after a 200 ms press within 8 px. */
export const POINTER_ACTIVATION = { distance: 6 } as const;
export const TOUCH_ACTIVATION = { delay: 200, tolerance: 8 } as const;

/** The new order of ids after a drop of `activeId` over `overId`; null when nothing changes. */
export function reorderedIds(ids: readonly string[], activeId: string, overId: string | null): string[] | null {
  if (!overId || activeId === overId) return null;
  const from = ids.indexOf(activeId);
  const to = ids.indexOf(overId);
  if (from < 0 || to < 0) return null;
  return arrayMove([...ids], from, to);
}

interface RowProps {
  playlist: SidebarPlaylist;
  current: boolean;
  onOpen: (playlist: SidebarPlaylist) => void;
}

function SortableRow({ playlist, current, onOpen }: RowProps) {
  const { attributes, listeners, setNodeRef, setActivatorNodeRef, transform, transition, isDragging } = useSortable({ id: playlist.id });
  return (
    <li
      ref={setNodeRef}
      className="sidebar-row sidebar-row--sortable"
      style={{ transform: CSS.Transform.toString(transform), transition, opacity: isDragging ? 0.5 : 1 }}
    >
      <button
        type="button"
        ref={setActivatorNodeRef}
        className="sidebar-row__handle"
        {...attributes}
        {...listeners}
        aria-label={`Réordonner ${playlist.name}`}
      >
        <GripVertical size={14} aria-hidden="true" />
      </button>
      <Link
        to={`/playlist/${playlist.id}`}
        className={current ? 'sidebar-row__link active' : 'sidebar-row__link'}
        aria-current={current ? 'page' : undefined}
        onClick={() => onOpen(playlist)}
      >
        <PlaylistCover cover={playlist.cover} name={playlist.name} size={32} />
        <span className="sidebar-row__text">
          <span className="sidebar-row__name">{playlist.name}</span>
          {playlist.description ? <span className="sidebar-row__description">{playlist.description}</span> : null}
        </span>
      </Link>
    </li>
  );
}

export interface SidebarPlaylistsProps {
  playlists: readonly SidebarPlaylist[];
  currentId: string | null;
  onOpen: (playlist: SidebarPlaylist) => void;
  onReorder: (ids: string[]) => void;
}

export function SidebarPlaylists({ playlists, currentId, onOpen, onReorder }: SidebarPlaylistsProps) {
  const sensors = useSensors(
    useSensor(PointerSensor, { activationConstraint: POINTER_ACTIVATION }),
    useSensor(TouchSensor, { activationConstraint: TOUCH_ACTIVATION }),
    useSensor(KeyboardSensor, { coordinateGetter: sortableKeyboardCoordinates }),
  );
  const ids = playlists.map((playlist) => playlist.id);
  const onDragEnd = ({ active, over }: DragEndEvent) => {
    const next = reorderedIds(ids, String(active.id), over ? String(over.id) : null);
    if (next) onReorder(next);
  };
  return (
    <DndContext sensors={sensors} collisionDetection={dropOverEntryOnly} onDragEnd={onDragEnd}>
      <SortableContext items={ids} strategy={verticalListSortingStrategy}>
        <ul className="sidebar-list" aria-labelledby="sidebar-your-playlists-label">
          {playlists.map((playlist) => (
            <SortableRow key={playlist.id} playlist={playlist} current={playlist.id === currentId} onOpen={onOpen} />
          ))}
        </ul>
      </SortableContext>
    </DndContext>
  );
}
