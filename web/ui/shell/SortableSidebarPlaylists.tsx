// The sidebar's playlists reordered by dragging their handles (pointer, touch or keyboard). Loaded after
// the first screen: the drag library is only needed once the shop has playlists of its own.
import { DndContext, KeyboardSensor, PointerSensor, TouchSensor, useSensor, useSensors, type DragEndEvent } from '@dnd-kit/core';
import { SortableContext, sortableKeyboardCoordinates, useSortable, verticalListSortingStrategy } from '@dnd-kit/sortable';
import { CSS } from '@dnd-kit/utilities';
import { dropOverEntryOnly } from '../components/dropCollisions';
import { SidebarPlaylistRow } from './SidebarPlaylistRow';
import { POINTER_ACTIVATION, reorderedIds, TOUCH_ACTIVATION, type SidebarPlaylistsProps } from './sidebarReorder';
import type { SidebarPlaylist } from './libraryPort';

function SortableRow({
  playlist,
  current,
  onOpen,
}: {
  playlist: SidebarPlaylist;
  current: boolean;
  onOpen: (playlist: SidebarPlaylist) => void;
}) {
  const { attributes, listeners, setNodeRef, setActivatorNodeRef, transform, transition, isDragging } = useSortable({ id: playlist.id });
  return (
    <SidebarPlaylistRow
      playlist={playlist}
      current={current}
      onOpen={onOpen}
      rowRef={setNodeRef}
      rowStyle={{ transform: CSS.Transform.toString(transform), transition, opacity: isDragging ? 0.5 : 1 }}
      handleRef={setActivatorNodeRef}
      handleProps={{ ...attributes, ...listeners }}
    />
  );
}

export default function SortableSidebarPlaylists({ playlists, currentId, onOpen, onReorder }: SidebarPlaylistsProps) {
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
