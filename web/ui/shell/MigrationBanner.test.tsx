import { act, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { MemoryRouter, Route, Routes, useLocation } from '../router';
import { STORAGE_KEYS } from '../../core/storage/keys';
import { useUIStore } from '../../core/stores/uiStore';
import { MIGRATION_BANNER_QUIET_MS, MigrationBanner } from './MigrationBanner';

const NOW = 1_800_000_000_000;
const DAY = 24 * 60 * 60 * 1000;
const TEXT = 'Nous avons réorganisé votre bibliothèque. Découvrez les nouvelles playlists Calmeria.';

function Where() {
  return <span data-testid="where">{useLocation().pathname}</span>;
}

function renderBanner() {
  return render(
    <MemoryRouter initialEntries={['/']}>
      <MigrationBanner now={() => NOW} />
      <Routes>
        <Route path="*" element={<Where />} />
      </Routes>
    </MemoryRouter>,
  );
}

const showFlag = () => useUIStore.getState().showMigrationBanner;

beforeEach(() => useUIStore.getState().resetUIStore());

describe('MigrationBanner', () => {
  it('is absent while the flag is not set', () => {
    renderBanner();
    expect(screen.queryByRole('status')).toBeNull();
  });

  it('is a polite status with the notice; "Compris" closes it and remembers when', async () => {
    useUIStore.getState().setShowMigrationBanner(true);
    renderBanner();
    const banner = screen.getByRole('status');
    expect(banner).toHaveTextContent(TEXT);
    expect(banner).toHaveAttribute('aria-live', 'polite');
    expect(banner).toHaveClass('migration-banner');

    await userEvent.click(screen.getByRole('button', { name: 'Fermer cette notification' }));
    expect(screen.queryByRole('status')).toBeNull();
    expect(showFlag()).toBe(false);
    expect(localStorage.getItem(STORAGE_KEYS.migrationBannerDismissedAt)).toBe(String(NOW));
    expect(screen.getByTestId('where')).toHaveTextContent('/');
  });

  it('"En savoir plus" opens the library and closes the notice', async () => {
    useUIStore.getState().setShowMigrationBanner(true);
    renderBanner();
    await userEvent.click(screen.getByRole('button', { name: 'En savoir plus sur la réorganisation' }));
    expect(screen.getByTestId('where')).toHaveTextContent('/library');
    expect(screen.queryByRole('status')).toBeNull();
    expect(localStorage.getItem(STORAGE_KEYS.migrationBannerDismissedAt)).toBe(String(NOW));
  });

  it.each([
    { when: '13 days ago', dismissedAt: NOW - 13 * DAY, shown: false },
    { when: 'just under 14 days ago', dismissedAt: NOW - MIGRATION_BANNER_QUIET_MS + 1, shown: false },
    { when: 'exactly 14 days ago', dismissedAt: NOW - MIGRATION_BANNER_QUIET_MS, shown: true },
    { when: '15 days ago', dismissedAt: NOW - 15 * DAY, shown: true },
    { when: 'with a garbage time', dismissedAt: 'hier', shown: true },
  ])('dismissed $when: shown when the flag is set again is $shown', ({ dismissedAt, shown }) => {
    localStorage.setItem(STORAGE_KEYS.migrationBannerDismissedAt, String(dismissedAt));
    renderBanner();
    act(() => useUIStore.getState().setShowMigrationBanner(true));
    expect(screen.queryByText(TEXT) !== null).toBe(shown);
    expect(showFlag()).toBe(shown);
  });

  it('still closes when the dismissal cannot be stored', async () => {
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('quota', 'QuotaExceededError');
    });
    vi.spyOn(console, 'error').mockImplementation(() => {});
    useUIStore.getState().setShowMigrationBanner(true);
    renderBanner();
    await userEvent.click(screen.getByRole('button', { name: 'Fermer cette notification' }));
    expect(screen.queryByRole('status')).toBeNull();
  });
});
