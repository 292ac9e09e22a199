// Signing in and out as the whole application lives it: the authentication provider inside the shell.
import { act, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { getAccessToken } from '../../account/auth/accessToken';
import type { AuthSession, HostedAuthClient } from '../../account/auth/hostedClient';
import { useUIStore } from '../../core/stores/uiStore';
import { renderApp } from '../shell/testing';

vi.setConfig({ testTimeout: 20_000 });

const local = { hostname: 'localhost', protocol: 'http:' };

function hostedClient(session: AuthSession | null): HostedAuthClient & { signOut: ReturnType<typeof vi.fn> } {
  return {
    getSession: async () => session,
    onSessionChange: () => () => {},
    setSession: async () => ({}),
    updatePassword: async () => ({}),
    signOut: vi.fn(async () => {}),
    signInWithGoogle: async () => ({}),
  };
}

describe('the session in the shell', () => {
  it('in hosted mode signs out: clears the stores, signs out in the client, and sends the next render to /login', async () => {
    const client = hostedClient({ access_token: 'tok-1', user: { id: 'u1', email: 'patron@cafe.fr' } });
    useUIStore.getState().setCurrentPlaylist({ id: 'pl-1', name: 'Matin' });
    renderApp('/', {
      auth: { config: { authServiceUrl: 'http://auth.test', authPublicKey: 'k' }, hostedClient: client, page: local },
    });
    expect(await screen.findByText('patron@cafe.fr')).toBeInTheDocument();
    expect(getAccessToken()).toBe('tok-1');
    await userEvent.setup().click(screen.getByRole('button', { name: 'Se déconnecter de votre compte' }));
    // The sign-in page's module loads on the way there.
    await waitFor(() => expect(screen.getByTestId('location')).toHaveTextContent('/login'), { timeout: 10_000 });
    expect(client.signOut).toHaveBeenCalledTimes(1);
    expect(useUIStore.getState().currentPlaylist).toBeNull();
    expect(localStorage.getItem('calmeria:ui')).toBeNull();
    expect(getAccessToken()).toBeNull();
  });

  it('shows "Chargement..." until the first session answer, then the sign-in page without a session', async () => {
    let answer: (session: AuthSession | null) => void = () => {};
    const client = { ...hostedClient(null), getSession: () => new Promise<AuthSession | null>((resolve) => (answer = resolve)) };
    renderApp('/', { auth: { config: { authServiceUrl: 'http://auth.test', authPublicKey: 'k' }, hostedClient: client, page: local } });
    expect(await screen.findByText('Chargement...')).toBeInTheDocument();
    await act(async () => answer(null));
    await waitFor(() => expect(screen.getByTestId('location')).toHaveTextContent('/login'), { timeout: 10_000 });
    expect(await screen.findByRole('heading', { name: 'Bienvenue.' })).toBeInTheDocument();
  });
});
