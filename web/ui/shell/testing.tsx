// Mounts the whole application at an address inside a memory router, for tests.
import { render } from '@testing-library/react';
import { MemoryRouter, useLocation } from 'react-router';
import type { AuthProviderProps } from '../../account/auth/AuthProvider';
import type { RpcClient } from '../../account/rpcClient';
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
}

export function renderApp(path: string, { auth, library, rpcClient }: RenderAppOptions = {}) {
  const shell = (
    <>
      <AppShell />
      <LocationProbe />
    </>
  );
  return render(
    <MemoryRouter initialEntries={[path]}>
      <AppProviders auth={auth} rpcClient={rpcClient}>{library ? <SidebarLibraryProvider value={library}>{shell}</SidebarLibraryProvider> : shell}</AppProviders>
    </MemoryRouter>,
  );
}
