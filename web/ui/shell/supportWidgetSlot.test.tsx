import { screen, waitFor, within } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { isSupportWidgetHidden } from './slots';
import { renderApp } from './testing';

describe('support widget placement', () => {
  it.each([
    { path: '/', hidden: false },
    { path: '/library', hidden: false },
    { path: '/savoir', hidden: false },
    { path: '/sav', hidden: true },
    { path: '/field', hidden: true },
    { path: '/employee', hidden: true },
    { path: '/kiosk', hidden: true },
    { path: '/kiosk/', hidden: true },
  ])('$path: hidden $hidden', ({ path, hidden }) => {
    expect(isSupportWidgetHidden(path)).toBe(hidden);
  });

  it('shows the widget trigger on the home, and only the page’s own on /sav', { timeout: 20_000 }, async () => {
    localStorage.setItem('calmeria:ai-disclosure-acknowledged-v1', 'true');
    const home = renderApp('/');
    // The widget's module is fetched after the first screen.
    expect(await screen.findByRole('button', { name: 'Ouvrir le chat support' }, { timeout: 10_000 })).toBeVisible();
    home.unmount();

    renderApp('/sav');
    const page = await screen.findByRole('dialog', { name: 'Support Calmeria' }, { timeout: 10_000 });
    expect(within(page).getByRole('button', { name: 'Chat' })).toBeInTheDocument();
    // Still mounted (its conversations survive the visit) but out of sight and out of the accessibility tree.
    const slot = screen.getByTestId('support-widget-slot');
    await waitFor(() => expect(slot.querySelector('.sav-widget-trigger')).not.toBeNull(), { timeout: 10_000 });
    expect(slot.querySelector('.sav-widget-trigger')).not.toBeVisible();
    expect(screen.queryByRole('button', { name: 'Ouvrir le chat support' })).toBeNull();
  });
});
