/**
 * The application root. Providers, outermost first: router, error boundary, authentication, query cache
 * and RPC client, settings, zones, player with the shared audio graph, then the shell. (The host bridge's
 * start-up hooks are rendered beside the application by the entry point.)
 */
import type { ReactNode } from 'react';
import { BrowserRouter } from 'react-router';
import { AuthProvider, type AuthProviderProps } from '../account/auth/AuthProvider';
import { RpcProvider } from '../account/RpcProvider';
import type { RpcClient } from '../account/rpcClient';
import { SettingsProvider } from '../core/settings/SettingsProvider';
import { ErrorBoundary } from './ErrorBoundary';
import { AppShell } from './shell/AppShell';
import { PlayerLayer } from './shell/playerPort';
import './styles.css';
import './shell/shell.css';
import './auth/auth.css';

/** Everything inside the router; tests mount it in a memory router. */
export function AppProviders({
  children,
  auth,
  rpcClient,
}: {
  children: ReactNode;
  auth?: Omit<AuthProviderProps, 'children'>;
  /** Tests hand in their own service client; the application makes its own. */
  rpcClient?: RpcClient;
}) {
  return (
    <ErrorBoundary>
      <AuthProvider {...auth}>
        <RpcProvider client={rpcClient}>
          <SettingsProvider>
            {/* Zones provider: mounted here once local zones land. */}
            <PlayerLayer>{children}</PlayerLayer>
          </SettingsProvider>
        </RpcProvider>
      </AuthProvider>
    </ErrorBoundary>
  );
}

export function App() {
  return (
    <BrowserRouter>
      <AppProviders>
        <AppShell />
      </AppProviders>
    </BrowserRouter>
  );
}
