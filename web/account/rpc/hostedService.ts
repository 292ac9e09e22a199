// Whether calls to the hosted service may be made: only with the hosted authentication configured and a
// user signed in. The guest bypass (the default build) makes no request at all.
import { useAuth } from '../auth/AuthProvider';

export function useHostedServiceReady(): boolean {
  const { bypassAuth, user } = useAuth();
  return !bypassAuth && user !== null;
}
