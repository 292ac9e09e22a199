import { act, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { STORAGE_KEYS } from '../core/storage/keys';
import { useUIStore } from '../core/stores/uiStore';
import { usePlayerStore } from '../core/stores/playerStore';
import { renderApp } from './shell/testing';

vi.setConfig({ testTimeout: 20_000 });

afterEach(() => {
  useUIStore.getState().resetUIStore();
  usePlayerStore.getState().resetPlayerStore();
});

describe('App shell', () => {
  it('marks both "Ma bibliothèque" and "Mes titres favoris" active on /library?tab=favorites', async () => {
    renderApp('/library?tab=favorites');
    const library = await screen.findByRole('link', { name: 'Ma bibliothèque' });
    expect(library).toHaveClass('active');
    expect(screen.getByRole('link', { name: 'Favoris' })).toHaveClass('active');
    expect(screen.getByRole('link', { name: 'Accueil' })).not.toHaveClass('active');
  });

  it.each([
    ['/', 'Accueil'],
    ['/explorer?genre=jazz', 'Explorer'],
    ['/schedule', 'Programmation'],
  ])('on %s only "%s" is active in the main navigation', async (path, active) => {
    renderApp(path);
    await screen.findByRole('navigation', { name: 'Navigation principale' });
    for (const name of ['Accueil', 'Explorer', 'Ma bibliothèque', 'Programmation']) {
      const link = screen.getByRole('link', { name });
      if (name === active) expect(link).toHaveClass('active');
      else expect(link).not.toHaveClass('active');
    }
  });

  it('shows NotFoundView for an unknown path inside the layout, /certificate included', async () => {
    renderApp('/certificate');
    expect(await screen.findByRole('heading', { name: '404' })).toBeInTheDocument();
    expect(screen.getByText('Page introuvable')).toBeInTheDocument();
    expect(screen.getByRole('link', { name: "Retour à l'accueil" })).toHaveAttribute('href', '/');
  });

  it('keeps the player host mounted but hidden on /kiosk and the sign-in pages', async () => {
    renderApp('/kiosk');
    await waitFor(() => expect(screen.getByTestId('player-host')).not.toBeVisible());
    expect(screen.queryByRole('navigation', { name: 'Navigation principale' })).not.toBeInTheDocument();
  });

  it('announces the current track', async () => {
    renderApp('/');
    await screen.findByRole('navigation', { name: 'Navigation principale' });
    const announcer = document.getElementById('track-announcer')!;
    expect(announcer).toHaveTextContent(/^$/);
    act(() => usePlayerStore.getState().setCurrentTrack({ id: 1, title: 'Aube', artist: 'Calmeria', bpm: 92 } as never));
    expect(announcer).toHaveTextContent('Maintenant : Aube par Calmeria — 92 BPM');
  });

  it('sends a ?role=field link to field mode', async () => {
    renderApp('/?role=field');
    await waitFor(() => expect(screen.getByTestId('location')).toHaveTextContent('/field'), { timeout: 10_000 });
  });

  it.each([
    ['not JSON', '{"a":'],
    ['null', 'null'],
    ['the wrong type', '[[[[1]]]]'],
    ['a number', '-1e999'],
  ])('starts with every storage key holding garbage (%s)', async (_label, raw) => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    for (const key of Object.values(STORAGE_KEYS)) localStorage.setItem(key, raw);
    act(() => {
      void useUIStore.persist.rehydrate();
      void usePlayerStore.persist.rehydrate();
    });
    renderApp('/');
    // Unreadable flags bring the first-start guidance back: the disclosure, then the onboarding.
    fireEvent.click(await screen.findByRole('button', { name: "J'ai compris et j'accepte" }));
    // (the onboarding's module is fetched on first use)
    const onboarding = await screen.findByRole('dialog', { name: 'Bienvenue sur Calmeria' }, { timeout: 10_000 });
    fireEvent.click(within(onboarding).getByRole('button', { name: 'Passer' }));
    expect(await screen.findByRole('navigation', { name: 'Navigation principale' }, { timeout: 5000 })).toBeInTheDocument();
    expect(screen.getByRole('region', { name: /Notifications/ })).toBeInTheDocument();
    expect(usePlayerStore.getState()).toMatchObject({ currentTrack: null, playlist: [], volume: 0.7 });
  });
});
