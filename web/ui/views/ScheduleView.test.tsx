import { act, fireEvent, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { getSchedule, scheduleActions as ops } from '../../core/schedule/useSchedule';
import ScheduleView from './ScheduleView';

// Monday 14 December 2026 … Sunday 20 December 2026, local time.
const at = (day: number, hour: number, minute = 0) => new Date(2026, 11, 14 + day, hour, minute);

function setClock(date: Date) {
  vi.useFakeTimers({ toFake: ['Date'] });
  vi.setSystemTime(date);
}

const cell = (label: string) => screen.getByRole('button', { name: new RegExp(`^${label} — `) });
const grid = () => getSchedule().sets[0].grid;

function press(label: string) {
  fireEvent.mouseDown(cell(label), { button: 0 });
}
function enter(label: string) {
  fireEvent.mouseEnter(cell(label));
}
function release() {
  fireEvent.mouseUp(window);
}

beforeEach(() => {
  ops.resetAll();
});

afterEach(() => {
  vi.useRealTimers();
});

// A view of 36 palette buttons and 126 cells renders slowly on a busy machine.
describe('ScheduleView', { timeout: 20_000 }, () => {
  it('starts empty, adds a set without days, and shows the grid once a day is checked', async () => {
    const user = userEvent.setup();
    render(<ScheduleView />);
    expect(screen.getByRole('heading', { level: 1, name: 'Programmation horaire' })).toBeInTheDocument();
    expect(screen.getByText('Aucune programmation configurée.')).toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: '+ Ajouter une programmation' }));
    expect(screen.getByText('Cochez des jours ci-dessus pour configurer la grille.')).toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: 'Mer' }));
    expect(screen.getByRole('button', { name: 'Mer' })).toHaveAttribute('aria-pressed', 'true');
    expect(screen.getAllByRole('columnheader').map((h) => h.textContent)).toEqual([
      ...Array.from({ length: 18 }, (_, i) => `${String(i + 6).padStart(2, '0')}h`),
    ]);
    expect(cell('Mer 06:00')).toHaveAttribute('title', 'Mer 06:00 — Silence');
  });

  it('paints four cells in one drag, clears the crossed ones when pressing on the selection, and paints over another playlist', () => {
    const setId = ops.addSet([0]);
    ops.paintCell(setId, '14:00', 'movement');
    render(<ScheduleView />);
    fireEvent.click(screen.getByRole('button', { name: '🍷 Soir Elegance' }));
    expect(screen.getByRole('button', { name: '🍷 Soir Elegance' })).toHaveAttribute('aria-pressed', 'true');

    press('Lun 09:00');
    enter('Lun 10:00');
    enter('Lun 11:00');
    enter('Lun 12:00');
    release();
    enter('Lun 13:00'); // no longer painting
    expect(grid()).toEqual({
      '09:00': 'soir-elegance',
      '10:00': 'soir-elegance',
      '11:00': 'soir-elegance',
      '12:00': 'soir-elegance',
      '14:00': 'movement',
    });
    expect(cell('Lun 10:00')).toHaveAttribute('title', 'Lun 10:00 — Soir Elegance');

    press('Lun 11:00');
    enter('Lun 12:00');
    enter('Lun 13:00'); // already empty: clearing keeps it empty
    release();
    press('Lun 14:00');
    release();
    expect(grid()).toEqual({ '09:00': 'soir-elegance', '10:00': 'soir-elegance', '14:00': 'soir-elegance' });
  });

  it('changes one cell with the keyboard and moves between cells with the arrows', async () => {
    const user = userEvent.setup();
    ops.addSet([1, 2]);
    render(<ScheduleView />);
    const first = cell('Mar 06:00');
    expect(first).toHaveAttribute('tabindex', '0');
    first.focus();
    await user.keyboard('{Enter}');
    const placed = Object.values(grid());
    expect(placed).toHaveLength(1);
    await user.keyboard('{ArrowRight}{ArrowDown}');
    expect(cell('Mer 07:00')).toHaveFocus();
    await user.keyboard(' ');
    await user.keyboard('{ArrowUp}{ArrowLeft}{Enter}');
    expect(grid()).toEqual({ '07:00': placed[0] });
  });

  it('shows an unknown playlist by its id and a transparent cell', () => {
    const setId = ops.addSet([3]);
    ops.paintCell(setId, '08:00', 'gone-list');
    render(<ScheduleView />);
    expect(cell('Jeu 08:00')).toHaveAttribute('title', 'Jeu 08:00 — gone-list');
    expect(cell('Jeu 08:00').style.background).toBe('transparent');
  });

  it('marks the current hour of today', () => {
    setClock(at(2, 15, 20));
    ops.addSet([2, 3]);
    render(<ScheduleView />);
    expect(cell('Mer 15:00')).toHaveClass('now');
    expect(document.querySelectorAll('.schedule-cell.now')).toHaveLength(1);
  });

  it('launching on a Sunday no set holds shows "Aucune programmation aujourd\'hui" and leaves the button', () => {
    setClock(at(6, 10));
    ops.addSet([0, 1, 2, 3, 4, 5]);
    render(<ScheduleView />);
    fireEvent.click(screen.getByRole('button', { name: 'Lancer la programmation' }));
    expect(screen.getByRole('status')).toHaveTextContent("Aucune programmation aujourd'hui");
    expect(screen.getByRole('status')).toHaveClass('schedule-notice');
    expect(getSchedule().engineState).toBe('idle');
    expect(screen.getByRole('button', { name: 'Lancer la programmation' })).toBeEnabled();
  });

  it('launching at 05:30 on a covered day warns about the empty slot, arms, and reads the launch time', () => {
    setClock(at(0, 5, 30));
    ops.addSet([0]);
    render(<ScheduleView />);
    fireEvent.click(screen.getByRole('button', { name: 'Lancer la programmation' }));
    expect(screen.getByRole('status')).toHaveTextContent('Aucune playlist programmée pour ce créneau (05:00)');
    expect(getSchedule()).toMatchObject({ engineState: 'armed', lastLaunchedAt: at(0, 5, 30).getTime() });
    expect(screen.getByRole('button', { name: 'Lancée à 05:30' })).toBeDisabled();

    fireEvent.click(screen.getByRole('button', { name: 'Arrêter' }));
    expect(getSchedule().engineState).toBe('idle');
    expect(screen.queryByRole('status')).toBeNull();
  });

  it('launching on a painted slot clears the notice; the next day the armed button reads "Lancer la programmation"', () => {
    setClock(at(0, 9, 5));
    const setId = ops.addSet([0]);
    ops.paintCell(setId, '09:00', 'cafe-matin');
    const view = render(<ScheduleView />);
    fireEvent.click(screen.getByRole('button', { name: 'Lancer la programmation' }));
    expect(screen.queryByRole('status')).toBeNull();
    view.unmount();
    setClock(at(1, 8));
    render(<ScheduleView />);
    expect(screen.getByRole('button', { name: 'Lancer la programmation' })).toBeDisabled();
    expect(screen.getByRole('button', { name: 'Arrêter' })).toBeEnabled();
  });

  it('asks before deleting a set; declining keeps it, confirming removes it', async () => {
    const user = userEvent.setup();
    ops.addSet([4]);
    render(<ScheduleView />);
    const remove = screen.getByRole('button', { name: 'Supprimer' });
    expect(remove).toHaveAttribute('title', 'Supprimer cette programmation');
    await user.click(remove);
    const dialog = screen.getByRole('alertdialog', { name: 'Supprimer cette programmation ?' });
    await user.click(within(dialog).getByRole('button', { name: 'Annuler' }));
    expect(getSchedule().sets).toHaveLength(1);
    await user.click(screen.getByRole('button', { name: 'Supprimer' }));
    await user.click(within(screen.getByRole('alertdialog')).getByRole('button', { name: 'Supprimer' }));
    expect(getSchedule().sets).toHaveLength(0);
    expect(screen.getByText('Aucune programmation configurée.')).toBeInTheDocument();
  });

  it('follows changes made elsewhere (another window, the runner)', () => {
    render(<ScheduleView />);
    act(() => {
      ops.addSet([6]);
      ops.markLaunched();
    });
    expect(screen.getByRole('button', { name: 'Dim' })).toHaveAttribute('aria-pressed', 'true');
    expect(screen.getByRole('button', { name: 'Arrêter' })).toBeInTheDocument();
  });
});
