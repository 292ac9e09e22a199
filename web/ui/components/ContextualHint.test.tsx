import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { setUsageEventSink } from '../../core/usage/recorder';
import { ContextualHint } from './ContextualHint';

const KEY = 'calmeria:hint-create';

function mount(onClick = vi.fn(), trigger?: 'mount' | 'hover' | 'never') {
  const view = render(
    <ContextualHint storageKey={KEY} title="Astuce" text="Créez votre première playlist personnalisée" trigger={trigger}>
      <button type="button" onClick={onClick}>
        Créer
      </button>
    </ContextualHint>,
  );
  return { ...view, onClick };
}

describe('ContextualHint', () => {
  // The bubble is fetched on demand; transformed once here, it then arrives within a finder's wait.
  beforeAll(() => import('./HintBubble'));

  it('is shown once: the close button dismisses it for good and records the event', async () => {
    const events: unknown[] = [];
    const stop = setUsageEventSink((name, properties) => events.push({ name, properties }));
    const { unmount } = mount();
    // The bubble's module arrives after the control itself.
    expect(await screen.findByText('Créez votre première playlist personnalisée')).toBeInTheDocument();
    await userEvent.setup().click(screen.getByRole('button', { name: "Fermer l'astuce" }));
    expect(screen.queryByText('Créez votre première playlist personnalisée')).not.toBeInTheDocument();
    expect(localStorage.getItem(KEY)).toBe('true');
    expect(events).toEqual([{ name: 'contextual_hint_dismissed', properties: { hint: KEY } }]);
    unmount();
    mount();
    expect(screen.queryByText('Créez votre première playlist personnalisée')).not.toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Créer' })).toBeInTheDocument();
    stop();
  });

  it('a click on the child dismisses the hint and still does the child’s action', async () => {
    const { onClick } = mount();
    await userEvent.setup().click(screen.getByRole('button', { name: 'Créer' }));
    expect(onClick).toHaveBeenCalledTimes(1);
    expect(localStorage.getItem(KEY)).toBe('true');
  });

  it('dismissing keeps the control the same element, so the dismissing click is not lost in a browser', async () => {
    mount(vi.fn(), 'hover');
    const control = screen.getByRole('button', { name: 'Créer' });
    await userEvent.setup().click(control);
    expect(localStorage.getItem(KEY)).toBe('true');
    expect(screen.getByRole('button', { name: 'Créer' })).toBe(control);
  });

  it.each([
    ['Escape', (user: ReturnType<typeof userEvent.setup>) => user.keyboard('{Escape}')],
    ['a press elsewhere on the page', (user: ReturnType<typeof userEvent.setup>) => user.click(document.body)],
  ])('%s only hides it: it comes back at the next mount', async (_way, hide) => {
    const { unmount } = mount();
    const user = userEvent.setup();
    // A press inside the bubble keeps it.
    await user.click(await screen.findByText('Créez votre première playlist personnalisée'));
    expect(screen.getByRole('dialog', { name: 'Astuce' })).toBeInTheDocument();
    await hide(user);
    expect(screen.queryByText('Créez votre première playlist personnalisée')).not.toBeInTheDocument();
    expect(localStorage.getItem(KEY)).toBeNull();
    unmount();
    mount();
    expect(await screen.findByText('Créez votre première playlist personnalisée')).toBeInTheDocument();
  });

  it('in hover mode opens when the pointer enters; in never mode renders the child alone', async () => {
    const { unmount } = mount(vi.fn(), 'hover');
    expect(screen.queryByText('Astuce')).not.toBeInTheDocument();
    await userEvent.setup().hover(screen.getByRole('button', { name: 'Créer' }));
    expect(await screen.findByText('Astuce')).toBeInTheDocument();
    unmount();
    mount(vi.fn(), 'never');
    expect(screen.queryByText('Astuce')).not.toBeInTheDocument();
  });
});
