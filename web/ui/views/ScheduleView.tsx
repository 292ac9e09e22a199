/**
 * The schedule view (`/schedule`): the shop paints, per group of weekdays, which playlist plays at each
 * hour, and launches or stops the schedule. The runner that starts the playlists lives with the shell
 * (it keeps running on every route and while the window is hidden); this view only edits and arms.
 */
import { useEffect, useState } from 'react';
import { useAllPlaylists, type PlaylistListing } from '../../core/playlists/allPlaylists';
import { NO_SCHEDULE_TODAY } from '../../core/schedule/applyScheduleNow';
import { DAY_LABELS, SCHEDULE_SLOTS, dayIndexOf, hourKeyOf, isSameLocalDay, type ScheduleSet } from '../../core/schedule/scheduleRecord';
import { useSchedule, type ScheduleValue } from '../../core/schedule/useSchedule';
import { ConfirmDeleteDialog } from '../components/ConfirmDeleteDialog';
import { ScheduleGrid, type CellAddress, type PaintMode } from '../schedule/ScheduleGrid';
import { useWallClock } from '../schedule/useWallClock';
import '../schedule/schedule.css';

function twoDigits(value: number): string {
  return String(value).padStart(2, '0');
}

/** The first colour of a colour or gradient, for borders (which cannot take a gradient). */
export function solidColour(colour: string): string {
  return /#[0-9a-f]{6}\b/i.exec(colour)?.[0] ?? colour;
}

function LaunchControls({
  schedule,
  now,
  onLaunch,
  onStop,
}: {
  schedule: ScheduleValue;
  now: Date;
  onLaunch: () => void;
  onStop: () => void;
}) {
  if (schedule.engineState !== 'armed') {
    return (
      <div className="schedule-launch">
        <button type="button" className="button button--primary" onClick={onLaunch}>
          Lancer la programmation
        </button>
      </div>
    );
  }
  const launched = schedule.lastLaunchedAt !== undefined ? new Date(schedule.lastLaunchedAt) : null;
  const label =
    launched && isSameLocalDay(launched, now)
      ? `Lancée à ${twoDigits(launched.getHours())}:${twoDigits(launched.getMinutes())}`
      : 'Lancer la programmation';
  return (
    <div className="schedule-launch">
      <button type="button" className="button schedule-launch__armed" disabled>
        {label}
      </button>
      <button type="button" className="button" onClick={onStop}>
        Arrêter
      </button>
    </div>
  );
}

function Palette({
  playlists,
  selected,
  onSelect,
}: {
  playlists: readonly PlaylistListing[];
  selected: string | null;
  onSelect: (id: string) => void;
}) {
  return (
    <div className="schedule-palette" role="group" aria-labelledby="schedule-palette-label">
      <span id="schedule-palette-label" className="schedule-palette__label">
        Ambiance à placer :
      </span>
      <div className="schedule-palette__items">
        {playlists.map((playlist) => {
          const active = playlist.id === selected;
          return (
            <button
              key={playlist.id}
              type="button"
              className={active ? 'schedule-palette__item active' : 'schedule-palette__item'}
              style={{ borderColor: solidColour(playlist.color), background: active ? playlist.color : undefined }}
              aria-pressed={active}
              onClick={() => onSelect(playlist.id)}
            >
              {playlist.icon ? `${playlist.icon} ` : ''}
              {playlist.name}
            </button>
          );
        })}
      </div>
    </div>
  );
}

interface SetCardProps {
  set: ScheduleSet;
  schedule: ScheduleValue;
  playlistsById: ReadonlyMap<string, PlaylistListing>;
  today: number;
  currentSlot: string;
  onPressCell: (cell: CellAddress) => void;
  onEnterCell: (cell: CellAddress) => void;
  onActivateCell: (cell: CellAddress) => void;
}

function SetCard({ set, schedule, playlistsById, today, currentSlot, onPressCell, onEnterCell, onActivateCell }: SetCardProps) {
  const [confirming, setConfirming] = useState(false);
  const [focusCell, setFocusCell] = useState({ day: set.days[0] ?? 0, slot: SCHEDULE_SLOTS[0] });
  return (
    <section
      className="schedule-set"
      aria-label={set.days.length ? `Programmation ${set.days.map((d) => DAY_LABELS[d]).join(', ')}` : 'Programmation sans jour'}
    >
      <div className="schedule-set__bar">
        <div className="schedule-set__days" role="group" aria-label="Jours">
          {DAY_LABELS.map((label, day) => {
            const active = set.days.includes(day);
            return (
              <button
                key={label}
                type="button"
                className={active ? 'schedule-day active' : 'schedule-day'}
                title={label}
                aria-pressed={active}
                onClick={() => schedule.toggleDay(set.id, day)}
              >
                {label}
              </button>
            );
          })}
        </div>
        <button
          type="button"
          className="button schedule-set__delete"
          title="Supprimer cette programmation"
          onClick={() => setConfirming(true)}
        >
          Supprimer
        </button>
      </div>
      {set.days.length === 0 ? (
        <p className="schedule-set__hint">Cochez des jours ci-dessus pour configurer la grille.</p>
      ) : (
        <ScheduleGrid
          set={set}
          playlistsById={playlistsById}
          today={today}
          currentSlot={currentSlot}
          focusCell={focusCell}
          onFocusCell={(day, slot) => setFocusCell({ day, slot })}
          onPressCell={(cell, event) => {
            event.preventDefault();
            onPressCell(cell);
          }}
          onEnterCell={onEnterCell}
          onActivateCell={onActivateCell}
        />
      )}
      <ConfirmDeleteDialog
        open={confirming}
        onOpenChange={setConfirming}
        onConfirm={() => schedule.removeSet(set.id)}
        title="Supprimer cette programmation ?"
        classPrefix="schedule-dialog"
      />
    </section>
  );
}

export default function ScheduleView() {
  const schedule = useSchedule();
  const { all } = useAllPlaylists();
  const now = useWallClock();
  const [chosen, setChosen] = useState<string | null>(null);
  const [painting, setPainting] = useState<PaintMode | null>(null);
  const [notice, setNotice] = useState<string | null>(null);

  // The palette's selection: the chosen playlist while it exists, else the first one.
  const selected = chosen !== null && all.some((p) => p.id === chosen) ? chosen : (all[0]?.id ?? null);
  const playlistsById = new Map(all.map((p) => [p.id, p]));
  const today = dayIndexOf(now);
  const currentSlot = hourKeyOf(now);

  // Releasing the mouse or ending a touch anywhere ends painting.
  useEffect(() => {
    if (!painting) return;
    const stop = () => setPainting(null);
    window.addEventListener('pointerup', stop);
    window.addEventListener('mouseup', stop);
    window.addEventListener('touchend', stop);
    window.addEventListener('blur', stop);
    return () => {
      window.removeEventListener('pointerup', stop);
      window.removeEventListener('mouseup', stop);
      window.removeEventListener('touchend', stop);
      window.removeEventListener('blur', stop);
    };
  }, [painting]);

  const apply = (mode: PaintMode, { setId, slot }: CellAddress) => {
    if (mode === 'clear') schedule.clearCell(setId, slot);
    else if (selected !== null) schedule.paintCell(setId, slot, selected);
  };

  const modeFor = ({ setId, slot }: CellAddress): PaintMode => {
    const set = schedule.sets.find((s) => s.id === setId);
    return selected !== null && set?.grid[slot] === selected ? 'clear' : 'paint';
  };

  const launch = () => {
    const at = new Date();
    const set = schedule.getSetForDay(dayIndexOf(at));
    if (!set) {
      setNotice(NO_SCHEDULE_TODAY);
      return;
    }
    const slot = hourKeyOf(at);
    setNotice(set.grid[slot] ? null : `Aucune playlist programmée pour ce créneau (${slot})`);
    schedule.markLaunched();
  };

  return (
    <div className="schedule-view">
      <header className="schedule-header">
        <div>
          <h1 className="schedule-header__title">Programmation horaire</h1>
          <p className="schedule-header__text">Créez des programmations par groupe de jours. Glissez pour peindre les créneaux.</p>
        </div>
        <LaunchControls
          schedule={schedule}
          now={now}
          onLaunch={launch}
          onStop={() => {
            schedule.setEngineState('idle');
            setNotice(null);
          }}
        />
      </header>
      {notice ? (
        <p className="schedule-notice" role="status">
          {notice}
        </p>
      ) : null}
      <Palette playlists={all} selected={selected} onSelect={setChosen} />
      {schedule.sets.length === 0 ? <p className="schedule-empty">Aucune programmation configurée.</p> : null}
      {schedule.sets.map((set) => (
        <SetCard
          key={set.id}
          set={set}
          schedule={schedule}
          playlistsById={playlistsById}
          today={today}
          currentSlot={currentSlot}
          onPressCell={(cell) => {
            const mode = modeFor(cell);
            setPainting(mode);
            apply(mode, cell);
          }}
          onEnterCell={(cell) => {
            if (painting) apply(painting, cell);
          }}
          onActivateCell={(cell) => apply(modeFor(cell), cell)}
        />
      ))}
      <button type="button" className="button schedule-add" onClick={() => schedule.addSet([])}>
        + Ajouter une programmation
      </button>
    </div>
  );
}
