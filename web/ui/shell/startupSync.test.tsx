import { screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { resetLibraryMigrationForTests } from '../../account/library/libraryMigration';
import { reloadLikedPlaylists } from '../../core/playlists/likedPlaylists';
import { STORAGE_KEYS } from '../../core/storage/keys';
import { useUIStore } from '../../core/stores/uiStore';
import { renderApp } from './testing';

vi.setConfig({ testTimeout: 20_000 });

beforeEach(() => {
  resetLibraryMigrationForTests();
  vi.spyOn(console, 'info').mockImplementation(() => {});
  localStorage.setItem(STORAGE_KEYS.aiDisclosureAcknowledged, 'true');
});

afterEach(() => useUIStore.getState().resetUIStore());

describe('start-up of the shell', () => {
  it('migrates a shop that onboarded before the reorganisation and shows the notice at the top of the main area', async () => {
    localStorage.setItem(STORAGE_KEYS.onboarded, JSON.stringify({ businessType: 'office', moods: [], completedAt: 1 }));
    // The library as the version before the reorganisation left it.
    localStorage.setItem(STORAGE_KEYS.migrationVersion, '1');
    reloadLikedPlaylists();
    renderApp('/');

    const main = await screen.findByRole('main');
    const notice = (await within(main).findByText(/Nous avons réorganisé votre bibliothèque/)).closest('[role="status"]') as HTMLElement;
    expect(main.firstElementChild).toBe(notice);
    expect(JSON.parse(localStorage.getItem(STORAGE_KEYS.likedPlaylists)!)).toEqual(['modern-days', 'morning-coffee', 'zen-wellness']);
    expect(localStorage.getItem(STORAGE_KEYS.migrationVersion)).toBe('2');

    await userEvent.click(within(notice).getByRole('button', { name: 'En savoir plus sur la réorganisation' }));
    await waitFor(() => expect(screen.getByTestId('location')).toHaveTextContent(/^\/library$/));
    expect(screen.queryByText(/Nous avons réorganisé/)).toBeNull();
  });

  it('shows no notice to a shop that never onboarded, and marks its library migrated', async () => {
    renderApp('/');
    await screen.findByRole('navigation', { name: 'Navigation principale' });
    await waitFor(() => expect(localStorage.getItem(STORAGE_KEYS.migrationVersion)).toBe('2'));
    expect(screen.queryByText(/Nous avons réorganisé/)).toBeNull();
    expect(localStorage.getItem(STORAGE_KEYS.likedPlaylists)).toBeNull();
  });
});
