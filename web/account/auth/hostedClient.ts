// The hosted authentication client: keeps the session in the web view, refreshes it and reports
// changes. The library is imported on first use only, so a bypass build never carries it.

export interface AuthUser {
  id: string;
  email?: string | null;
  isGuest?: boolean;
  isAdmin?: boolean;
  app_metadata?: { role?: string; [field: string]: unknown };
  [field: string]: unknown;
}

export interface AuthSession {
  user: AuthUser;
  access_token: string;
  refresh_token?: string;
  [field: string]: unknown;
}

/** The operations the authentication provider needs from the hosted service's client. */
export interface HostedAuthClient {
  getSession(): Promise<AuthSession | null>;
  /** Calls `listener` with the event name and the new session at every change; returns the unsubscribe. */
  onSessionChange(listener: (event: string, session: AuthSession | null) => void): () => void;
  setSession(accessToken: string, refreshToken: string): Promise<{ error?: string }>;
  updatePassword(password: string): Promise<{ error?: string }>;
  signOut(): Promise<void>;
  signInWithGoogle(redirectTo: string): Promise<{ error?: string }>;
}

/** Session storage key of the hosted client in local storage. */
export const HOSTED_SESSION_STORAGE_KEY = 'calmeria:auth-session';

export async function createHostedAuthClient(url: string, publicKey: string): Promise<HostedAuthClient> {
  const { GoTrueClient } = await import('@supabase/auth-js');
  const client = new GoTrueClient({
    url: `${url}/auth/v1`,
    headers: { apikey: publicKey, Authorization: `Bearer ${publicKey}` },
    storageKey: HOSTED_SESSION_STORAGE_KEY,
    autoRefreshToken: true,
    persistSession: true,
    detectSessionInUrl: true,
  });
  const message = (error: { message?: string } | null) => (error ? { error: error.message || 'Erreur serveur' } : {});
  return {
    async getSession() {
      const { data } = await client.getSession();
      return (data.session as AuthSession | null) ?? null;
    },
    onSessionChange(listener) {
      const { data } = client.onAuthStateChange((event, session) => listener(event, (session as AuthSession | null) ?? null));
      return () => data.subscription.unsubscribe();
    },
    async setSession(accessToken, refreshToken) {
      const { error } = await client.setSession({ access_token: accessToken, refresh_token: refreshToken });
      return message(error);
    },
    async updatePassword(password) {
      const { error } = await client.updateUser({ password });
      return message(error);
    },
    async signOut() {
      await client.signOut();
    },
    async signInWithGoogle(redirectTo) {
      const { error } = await client.signInWithOAuth({ provider: 'google', options: { redirectTo } });
      return message(error);
    },
  };
}
