/**
 * One set's hour grid: a header row of hours, then one row per day of the set, each cell a button showing
 * the playlist placed there. Pressing the mouse on a cell starts painting (or clearing, when the cell
 * already holds the selected playlist) and every cell the pointer then enters takes the same change; a
 * tap (which a touch screen turns into a press) or Enter/Space changes one cell, so that scrolling the
 * grid with a finger paints nothing. The arrow keys move between cells.
 */
import { useRef, type KeyboardEvent, type MouseEvent } from 'react';
import type { PlaylistListing } from '../../core/playlists/allPlaylists';
import { DAY_LABELS, SCHEDULE_SLOTS, type ScheduleSet } from '../../core/schedule/scheduleRecord';

export type PaintMode = 'paint' | 'clear';

export interface CellAddress {
  setId: string;
  day: number;
  slot: string;
}

export interface ScheduleGridProps {
  set: ScheduleSet;
  playlistsById: ReadonlyMap<string, PlaylistListing>;
  /** Today's day index and the current hour key, for the `now` cell. */
  today: number;
  currentSlot: string;
  /** The cell that takes the keyboard focus in this grid. */
  focusCell: { day: number; slot: string };
  onFocusCell: (day: number, slot: string) => void;
  /** A mouse press on a cell: starts painting. */
  onPressCell: (cell: CellAddress, event: MouseEvent<HTMLButtonElement>) => void;
  /** The pointer enters a cell (painting continues when the flag is set). */
  onEnterCell: (cell: CellAddress) => void;
  /** A tap or a key press on a cell: changes that cell alone. */
  onActivateCell: (cell: CellAddress) => void;
}

/** "06:00" drawn as "06h". */
export function hourLabel(slot: string): string {
  return `${slot.slice(0, 2)}h`;
}

export function cellTitle(day: number, slot: string, placed: string | undefined, listing: PlaylistListing | undefined): string {
  const what = !placed ? 'Silence' : (listing?.name ?? placed);
  return `${DAY_LABELS[day]} ${slot} — ${what}`;
}

export function ScheduleGrid({
  set,
  playlistsById,
  today,
  currentSlot,
  focusCell,
  onFocusCell,
  onPressCell,
  onEnterCell,
  onActivateCell,
}: ScheduleGridProps) {
  // A mouse press changes its cell at once; the click that follows it must not change it again.
  const pressedByMouse = useRef(false);
  const moveFocus = (event: KeyboardEvent<HTMLButtonElement>, day: number, slot: string) => {
    const row = set.days.indexOf(day);
    const column = SCHEDULE_SLOTS.indexOf(slot);
    let nextRow = row;
    let nextColumn = column;
    switch (event.key) {
      case 'ArrowLeft':
        nextColumn = Math.max(0, column - 1);
        break;
      case 'ArrowRight':
        nextColumn = Math.min(SCHEDULE_SLOTS.length - 1, column + 1);
        break;
      case 'ArrowUp':
        nextRow = Math.max(0, row - 1);
        break;
      case 'ArrowDown':
        nextRow = Math.min(set.days.length - 1, row + 1);
        break;
      case 'Home':
        nextColumn = 0;
        break;
      case 'End':
        nextColumn = SCHEDULE_SLOTS.length - 1;
        break;
      default:
        return;
    }
    event.preventDefault();
    const nextDay = set.days[nextRow];
    const nextSlot = SCHEDULE_SLOTS[nextColumn];
    onFocusCell(nextDay, nextSlot);
    const grid = event.currentTarget.closest('.schedule-grid');
    grid?.querySelector<HTMLButtonElement>(`[data-day="${nextDay}"][data-slot="${nextSlot}"]`)?.focus();
  };

  const focusDay = set.days.includes(focusCell.day) ? focusCell.day : set.days[0];
  const focusSlot = SCHEDULE_SLOTS.includes(focusCell.slot) ? focusCell.slot : SCHEDULE_SLOTS[0];

  return (
    <div className="schedule-grid__scroller">
      <table className="schedule-grid" aria-label={`Grille ${set.days.map((d) => DAY_LABELS[d]).join(', ')}`}>
        <thead>
          <tr>
            <th className="schedule-grid__corner" aria-hidden="true" />
            {SCHEDULE_SLOTS.map((slot) => (
              <th key={slot} scope="col" className="schedule-grid__hour">
                {hourLabel(slot)}
              </th>
            ))}
          </tr>
        </thead>
        <tbody>
          {set.days.map((day) => (
            <tr key={day}>
              <th scope="row" className="schedule-grid__day">
                {DAY_LABELS[day]}
              </th>
              {SCHEDULE_SLOTS.map((slot) => {
                const placed = set.grid[slot];
                const listing = placed ? playlistsById.get(placed) : undefined;
                const title = cellTitle(day, slot, placed, listing);
                const isNow = day === today && slot === currentSlot;
                const cell = { setId: set.id, day, slot };
                // An empty cell takes its colour from the theme (schedule.css).
                const style = placed ? { background: listing?.color ?? 'transparent' } : undefined;
                return (
                  <td key={slot} className="schedule-grid__slot">
                    <button
                      type="button"
                      className={['schedule-cell', placed ? null : 'schedule-cell--empty', isNow ? 'now' : null].filter(Boolean).join(' ')}
                      style={style}
                      title={title}
                      aria-label={title}
                      data-day={day}
                      data-slot={slot}
                      tabIndex={day === focusDay && slot === focusSlot ? 0 : -1}
                      aria-current={isNow ? 'time' : undefined}
                      onMouseDown={(event) => {
                        pressedByMouse.current = event.button === 0;
                        if (pressedByMouse.current) onPressCell(cell, event);
                      }}
                      onMouseEnter={() => onEnterCell(cell)}
                      onClick={(event) => {
                        // Taps and keys change the cell here; a mouse press already did.
                        const byMouse = pressedByMouse.current && event.detail > 0;
                        pressedByMouse.current = false;
                        if (!byMouse) onActivateCell(cell);
                      }}
                      onFocus={() => onFocusCell(day, slot)}
                      onKeyDown={(event) => moveFocus(event, day, slot)}
                    >
                      {placed && listing?.icon ? <span aria-hidden="true">{listing.icon}</span> : null}
                    </button>
                  </td>
                );
              })}
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}
