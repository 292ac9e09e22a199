/**
 * The application root. Providers, outermost first: router, error boundary, authentication, query cache
 * and RPC client, settings, zones, player with the shared audio graph, then the shell. (The host bridge's
 * start-up hooks are rendered beside the application by the entry point.)
 */
import type { ErrorInfo, ReactNode } from 'react';
import { BrowserRouter } from './router';
import { AuthProvider, type AuthProviderProps } from '../account/auth/AuthProvider';
import { RpcProvider } from '../account/rpc/RpcProvider';
import type { RpcClient } from '../account/rpc/rpcClient';
import { reportError } from '../core/errors/reportError';
import { SettingsProvider } from '../core/settings/SettingsProvider';
import { ErrorBoundary } from './ErrorBoundary';
import { AppShell } from './shell/AppShell';
import { PlayerLayer, ZonesLayer } from './shell/serviceLayers';
import './styles.css';
import './shell/shell.css';
import './auth/auth.css';

/** Rendering failures go to the error reporter with the component stack. */
function reportRenderingFailure(error: unknown, info: ErrorInfo): void {
  reportError('ErrorBoundary', error, { extra: { componentStack: info.componentStack ?? '' } });
}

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
    <ErrorBoundary onError={reportRenderingFailure}>
      <AuthProvider {...auth}>
        <RpcProvider client={rpcClient}>
          <SettingsProvider>
            <ZonesLayer>
              <PlayerLayer>{children}</PlayerLayer>
            </ZonesLayer>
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
