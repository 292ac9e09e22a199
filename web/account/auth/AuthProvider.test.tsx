import { act, render, renderHook, waitFor } from '@testing-library/react';
import { getAccessToken } from './accessToken';
import { AuthProvider, useAuth } from './AuthProvider';
import type { AuthSession, HostedAuthClient } from './hostedClient';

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

describe('AuthProvider', () => {
  it('throws a named error outside its provider', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    expect(() => renderHook(() => useAuth())).toThrow('useAuth must be inside AuthProvider');
  });

  it('in bypass is the guest at once, and service calls carry the guest token', async () => {
    const { result } = renderHook(() => useAuth(), {
      wrapper: ({ children }) => <AuthProvider page={local}>{children}</AuthProvider>,
    });
    await waitFor(() => expect(result.current.loading).toBe(false));
    expect(result.current).toMatchObject({ bypassAuth: true, isGuest: true, isAuthenticated: true });
    expect(result.current.user).toMatchObject({ id: 'guest-mode', isGuest: true, email: 'invite@calmeria.local' });
    expect(getAccessToken()).toBe('calmeria-guest-token');
    await expect(result.current.signInWithPassword('a@b.fr', 'x', 't')).resolves.toEqual({ ok: true });
    await expect(result.current.checkEmail('a@b.fr', 't')).resolves.toEqual({ status: 'has_password' });
  });

  it('ignores a session answer that arrives after the provider went away', async () => {
    let answer: (session: AuthSession | null) => void = () => {};
    const client = { ...hostedClient(null), getSession: () => new Promise<AuthSession | null>((resolve) => (answer = resolve)) };
    const error = vi.spyOn(console, 'error');
    const { unmount } = render(
      <AuthProvider config={{ authServiceUrl: 'http://auth.test', authPublicKey: 'k' }} hostedClient={client} page={local} />,
    );
    await act(async () => {});
    unmount();
    await act(async () => answer({ access_token: 'late', user: { id: 'u' } }));
    expect(getAccessToken()).toBeNull();
    expect(error).not.toHaveBeenCalled();
  });
});
