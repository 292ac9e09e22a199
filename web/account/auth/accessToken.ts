// The one place where service calls read the current session's access token.
// The authentication provider installs its reader; until it does, no token is sent.

type AccessTokenReader = () => string | null | undefined;

let reader: AccessTokenReader = () => null;

/** The current access token, or null when nobody is signed in. Read at every request. */
export function getAccessToken(): string | null {
  try {
    return reader() || null;
  } catch {
    return null;
  }
}

/** Installed by the authentication provider; returns a function that restores the previous reader. */
export function setAccessTokenReader(next: AccessTokenReader): () => void {
  const previous = reader;
  reader = next;
  return () => {
    if (reader === next) reader = previous;
  };
}

/** `Authorization` header for calls that authenticate, empty when there is no token. */
export function bearerHeader(token: string | null = getAccessToken()): Record<string, string> {
  return token ? { Authorization: `Bearer ${token}` } : {};
}
