/**
 * Who is signed in, with which access token, and the account operations. Hosted mode follows the hosted
 * authentication client; bypass (no hosted service configured) runs at once as the guest with no request.
 */
import { createContext, useCallback, useContext, useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { CONFIG, type BuildConfig } from '../../core/config';
import { resetStoresOnSignOut } from '../../core/stores/resetOnSignOut';
import { setAccessTokenReader } from './accessToken';
import * as authApi from './authApi';
import { nativePlatform } from './nativeShell';
import { checkAuthStartup, warnMissingConfigOnce } from './authMode';
import { createHostedAuthClient, type AuthSession, type AuthUser, type HostedAuthClient } from './hostedClient';
import type { PageOrigin } from './productionHost';

export type { AuthSession, AuthUser } from './hostedClient';

export type OkResult = { ok: true } | { error: string };
export type SignInResult = { ok: true; jwt?: string; userId?: string } | { error: string; code?: string };

export interface AuthContextValue {
  user: AuthUser | null;
  session: AuthSession | null;
  loading: boolean;
  isAuthenticated: boolean;
  isGuest: boolean;
  bypassAuth: boolean;
  checkEmail: (email: string, turnstileToken: string) => Promise<authApi.CheckEmailResult>;
  signInWithPassword: (email: string, password: string, turnstileToken: string) => Promise<SignInResult>;
  signInWithGoogle: () => Promise<{ error?: string }>;
  resetPasswordForEmail: (email: string, turnstileToken: string) => Promise<OkResult>;
  updatePassword: (password: string) => Promise<OkResult>;
  signOut: () => Promise<void>;
}

const AuthContext = createContext<AuthContextValue | null>(null);

export const GUEST_USER_ID = 'guest-mode';

export function guestUser(email: string = CONFIG.guestEmail): AuthUser {
  return { id: GUEST_USER_ID, email, isGuest: true };
}

export function guestSession(config: Pick<BuildConfig, 'guestEmail' | 'guestToken'> = CONFIG): AuthSession {
  return { user: guestUser(config.guestEmail), access_token: config.guestToken };
}

type ProviderConfig = Pick<
  BuildConfig,
  'authServiceUrl' | 'authPublicKey' | 'bypassAuthSwitch' | 'previewHostSuffix' | 'guestEmail' | 'guestToken' | 'apiOrigin'
>;

export interface AuthProviderProps {
  children?: ReactNode;
  /** Build settings; the real build's by default. */
  config?: Partial<ProviderConfig>;
  /** The hosted client; created from the settings on first use by default. */
  hostedClient?: HostedAuthClient;
  /** The page's address, for the production check; the current page's by default. */
  page?: PageOrigin;
  /** Replaces the network function of the JSON endpoints. */
  fetch?: typeof fetch;
}

function currentPage(): PageOrigin {
  return typeof window === 'undefined' ? { hostname: '', protocol: '' } : window.location;
}

export function AuthProvider({ children, config: overrides, hostedClient, page, fetch: fetchImpl }: AuthProviderProps) {
  const config: ProviderConfig = { ...CONFIG, ...overrides };
  // Before anything else: refuse a production host without the hosted service (the error boundary shows it).
  const mode = checkAuthStartup(config, page ?? currentPage(), nativePlatform() !== null);
  const bypassAuth = mode === 'bypass';
  warnMissingConfigOnce(mode);

  const [session, setSession] = useState<AuthSession | null>(null);
  const [loading, setLoading] = useState(true);
  const sessionRef = useRef<AuthSession | null>(null);
  sessionRef.current = session;

  // The service calls read the token of the current session at each request.
  useEffect(() => setAccessTokenReader(() => sessionRef.current?.access_token), []);

  const clientRef = useRef<Promise<HostedAuthClient> | null>(null);
  const client = useCallback((): Promise<HostedAuthClient> => {
    clientRef.current ??= hostedClient
      ? Promise.resolve(hostedClient)
      : createHostedAuthClient(config.authServiceUrl, config.authPublicKey);
    return clientRef.current;
  }, [hostedClient, config.authServiceUrl, config.authPublicKey]);

  const guest = useMemo(() => guestSession(config), [config.guestEmail, config.guestToken]); // eslint-disable-line react-hooks/exhaustive-deps

  useEffect(() => {
    if (bypassAuth) {
      sessionRef.current = guest;
      setSession(guest);
      setLoading(false);
      return;
    }
    let active = true;
    let unsubscribe: (() => void) | null = null;
    client()
      .then((hosted) => {
        if (!active) return;
        unsubscribe = hosted.onSessionChange((_event, next) => {
          if (!active) return;
          sessionRef.current = next;
          setSession(next);
        });
        return hosted.getSession().then((current) => {
          if (!active) return;
          sessionRef.current = current;
          setSession(current);
          setLoading(false);
        });
      })
      .catch((error: unknown) => {
        console.error('[AuthContext] session check failed', error);
        if (active) setLoading(false);
      });
    return () => {
      active = false;
      unsubscribe?.();
    };
  }, [bypassAuth, client, guest]);

  const apiOptions = useMemo(() => ({ origin: config.apiOrigin, fetch: fetchImpl }), [config.apiOrigin, fetchImpl]);

  const checkEmail = useCallback(
    async (email: string, token: string) => (bypassAuth ? { status: 'has_password' } : authApi.checkEmail(email, token, apiOptions)),
    [bypassAuth, apiOptions],
  );

  const signInWithPassword = useCallback(
    async (email: string, password: string, token: string): Promise<SignInResult> => {
      if (bypassAuth) {
        sessionRef.current = guest;
        setSession(guest);
        return { ok: true };
      }
      const result = await authApi.login(email, password, token, apiOptions);
      if (!('ok' in result)) return result;
      const installed = await (await client()).setSession(result.jwt, result.refreshToken);
      if (installed.error) return { error: installed.error };
      return { ok: true, jwt: result.jwt, userId: result.userId };
    },
    [bypassAuth, guest, apiOptions, client],
  );

  const signInWithGoogle = useCallback(async () => {
    if (bypassAuth) return {};
    try {
      return await (await client()).signInWithGoogle(`${window.location.origin}/auth/callback`);
    } catch {
      return { error: authApi.AUTH_TEXTS.network };
    }
  }, [bypassAuth, client]);

  const resetPasswordForEmail = useCallback(
    async (email: string, token: string): Promise<OkResult> =>
      bypassAuth ? { ok: true } : authApi.forgotPassword(email, token, apiOptions),
    [bypassAuth, apiOptions],
  );

  const updatePassword = useCallback(
    async (password: string): Promise<OkResult> => {
      if (bypassAuth) return { ok: true };
      try {
        const changed = await (await client()).updatePassword(password);
        if (changed.error) return { error: changed.error };
      } catch {
        return { error: authApi.AUTH_TEXTS.network };
      }
      await authApi.markPasswordSet(sessionRef.current?.access_token ?? null, apiOptions);
      return { ok: true };
    },
    [bypassAuth, client, apiOptions],
  );

  const signOut = useCallback(async () => {
    if (bypassAuth) return;
    resetStoresOnSignOut();
    try {
      await (await client()).signOut();
    } catch (error) {
      console.error('[AuthContext] sign-out failed', error);
    }
    sessionRef.current = null;
    setSession(null);
  }, [bypassAuth, client]);

  const user = session?.user ?? null;
  const value = useMemo<AuthContextValue>(
    () => ({
      user,
      session,
      loading,
      isAuthenticated: user !== null,
      isGuest: user?.id === GUEST_USER_ID,
      bypassAuth,
      checkEmail,
      signInWithPassword,
      signInWithGoogle,
      resetPasswordForEmail,
      updatePassword,
      signOut,
    }),
    [user, session, loading, bypassAuth, checkEmail, signInWithPassword, signInWithGoogle, resetPasswordForEmail, updatePassword, signOut],
  );
  return <AuthContext.Provider value={value}>{children}</AuthContext.Provider>;
}

export function useAuth(): AuthContextValue {
  const value = useContext(AuthContext);
  if (!value) throw new Error('useAuth must be inside AuthProvider');
  return value;
}
