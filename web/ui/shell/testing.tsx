// Mounts the whole application at an address inside a memory router, for tests.
import { render } from '@testing-library/react';
import { MemoryRouter, useLocation } from '../router';
import type { AuthProviderProps } from '../../account/auth/AuthProvider';
import type { RpcClient } from '../../account/rpc/rpcClient';
import { AppProviders } from '../App';
import { AppShell } from './AppShell';
import { SidebarLibraryProvider, type SidebarLibrary } from './libraryPort';

/** Writes the current path and query into a hidden element, so tests can read where the router went. */
function LocationProbe() {
  const location = useLocation();
  return <output data-testid="location">{location.pathname + location.search}</output>;
}

export interface RenderAppOptions {
  auth?: Omit<AuthProviderProps, 'children'>;
  library?: SidebarLibrary;
  rpcClient?: RpcClient;
  /**
   * A shop's very first start: the storage is left as the test made it, so the AI disclosure, the
   * onboarding and the tours are due. Otherwise the shop is a returning one (see `seedReturningShop`).
   */
  firstStart?: boolean;
}

/**
 * The flags of a shop that has acknowledged the AI disclosure, answered the onboarding and seen both tours.
 * Keys the test has already set are left alone.
 */
export const RETURNING_SHOP_FLAGS: Readonly<Record<string, string>> = Object.freeze({
  'calmeria:ai-disclosure-acknowledged-v1': 'true',
  'calmeria:onboarded': JSON.stringify({ businessType: 'restaurant', moods: ['chill'], completedAt: 1_700_000_000_000 }),
  'calmeria:player-tour-completed-v1': '1700000000000',
  'calmeria:playlist-tour-completed-v1': '1700000000000',
  // Its library was reorganised already: no reorganisation notice.
  'calmeria:migration-version': '2',
});

export function seedReturningShop(): void {
  for (const [key, value] of Object.entries(RETURNING_SHOP_FLAGS)) {
    if (localStorage.getItem(key) === null) localStorage.setItem(key, value);
  }
}

export function renderApp(path: string, { auth, library, rpcClient, firstStart = false }: RenderAppOptions = {}) {
  if (!firstStart) seedReturningShop();
  const shell = (
    <>
      <AppShell />
      <LocationProbe />
    </>
  );
  return render(
    <MemoryRouter initialEntries={[path]}>
      <AppProviders auth={auth} rpcClient={rpcClient}>
        {library ? <SidebarLibraryProvider value={library}>{shell}</SidebarLibraryProvider> : shell}
      </AppProviders>
    </MemoryRouter>,
  );
}
