import { act, fireEvent, render, screen } from '@testing-library/react';
import { setUsageEventSink } from '../../core/usage/recorder';
import { SpotlightTour, type TourEnd, type TourStep } from './SpotlightTour';

const STEPS: TourStep[] = [
  { target: '#one', title: 'Un', text: 'Premier', placement: 'bottom' },
  { target: '#two', title: 'Deux', text: 'Deuxième', placement: 'right' },
  { target: '#three', title: 'Trois', text: 'Troisième', placement: 'top' },
];

let events: { name: string; properties: Record<string, unknown> }[];
let stopEvents: () => void;

beforeEach(() => {
  events = [];
  stopEvents = setUsageEventSink((name, properties) => events.push({ name, properties }));
});

afterEach(() => {
  stopEvents();
  vi.useRealTimers();
});

function Targets({ ids }: { ids: string[] }) {
  return (
    <>
      {ids.map((id) => (
        <div key={id} id={id}>
          {id}
        </div>
      ))}
    </>
  );
}

function renderTour(ids: string[], { withBack = true, waitMs = 8000 } = {}) {
  const onEnd = vi.fn<(how: TourEnd) => void>();
  const view = (targets: string[]) => (
    <>
      <Targets ids={targets} />
      <SpotlightTour
        tour="player"
        steps={STEPS}
        allowed
        attempt="a"
        waitMs={waitMs}
        withBack={withBack}
        finishLabel="Terminer"
        onEnd={onEnd}
      />
    </>
  );
  const result = render(view(ids));
  return { onEnd, rerender: (targets: string[]) => result.rerender(view(targets)) };
}

describe('SpotlightTour', () => {
  it('walks forward and back, then finishes with the step reached', () => {
    const { onEnd } = renderTour(['one', 'two', 'three']);
    expect(events).toEqual([{ name: 'tour_started', properties: { tour: 'player' } }]);
    expect(screen.getByRole('dialog', { name: 'Un' })).toHaveTextContent('Premier');
    expect(screen.queryByRole('button', { name: 'Étape précédente' })).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Suivant' }));
    expect(screen.getByRole('dialog', { name: 'Deux' })).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: 'Étape précédente' }));
    expect(screen.getByRole('dialog', { name: 'Un' })).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: 'Suivant' }));
    fireEvent.click(screen.getByRole('button', { name: 'Suivant' }));
    expect(screen.queryByRole('button', { name: 'Suivant' })).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Terminer' }));
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(onEnd).toHaveBeenCalledWith('completed');
    expect(events.at(-1)).toEqual({ name: 'tour_completed', properties: { tour: 'player', atStep: 2 } });
  });

  it.each([
    ['the close button', () => fireEvent.click(screen.getByRole('button', { name: 'Fermer le tutoriel' }))],
    ['"Passer"', () => fireEvent.click(screen.getByRole('button', { name: 'Passer' }))],
  ])('is skipped by %s, once, at the step shown', (_label, skip) => {
    const { onEnd } = renderTour(['one', 'two', 'three']);
    fireEvent.click(screen.getByRole('button', { name: 'Suivant' }));
    skip();
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(onEnd).toHaveBeenCalledTimes(1);
    expect(onEnd).toHaveBeenCalledWith('skipped');
    expect(events.at(-1)).toEqual({ name: 'tour_skipped', properties: { tour: 'player', atStep: 1 } });
  });

  it('starts only once every target is present, looking every 200 ms', async () => {
    vi.useFakeTimers();
    const { rerender } = renderTour(['one', 'two']);
    expect(screen.queryByRole('dialog')).toBeNull();
    await act(() => vi.advanceTimersByTimeAsync(1000));
    expect(screen.queryByRole('dialog')).toBeNull();
    rerender(['one', 'two', 'three']);
    await act(() => vi.advanceTimersByTimeAsync(200));
    expect(screen.getByRole('dialog', { name: 'Un' })).toBeInTheDocument();
  });

  it('gives up when the targets do not all come in time', async () => {
    vi.useFakeTimers();
    const { rerender } = renderTour(['one'], { waitMs: 5000 });
    await act(() => vi.advanceTimersByTimeAsync(5200));
    rerender(['one', 'two', 'three']);
    await act(() => vi.advanceTimersByTimeAsync(1000));
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(events).toEqual([]);
  });

  it('passes a step whose target has gone', () => {
    const { rerender, onEnd } = renderTour(['one', 'two', 'three']);
    rerender(['one', 'three']);
    fireEvent.click(screen.getByRole('button', { name: 'Suivant' }));
    expect(screen.getByRole('dialog', { name: 'Trois' })).toBeInTheDocument();
    expect(onEnd).not.toHaveBeenCalled();
  });

  it('finishes when the steps left have lost their targets', () => {
    const { rerender, onEnd } = renderTour(['one', 'two', 'three']);
    rerender(['one']);
    fireEvent.click(screen.getByRole('button', { name: 'Suivant' }));
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(onEnd).toHaveBeenCalledWith('completed');
    expect(events.at(-1)).toEqual({ name: 'tour_completed', properties: { tour: 'player', atStep: 2 } });
  });
});
