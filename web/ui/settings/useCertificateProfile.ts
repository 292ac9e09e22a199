// The business profile as the hosted service knows it (signed-in accounts only; the guest has none).
import { useAuth } from '../../account/auth/AuthProvider';
import type { BusinessProfile } from '../../account/rpc/rpcContract';
import { useRpcQuery } from '../../account/rpc/useRpc';

export function useCertificateProfile(): BusinessProfile | null {
  const { user, isGuest } = useAuth();
  const { data } = useRpcQuery('businessProfile.get', undefined, { enabled: user !== null && !isGuest });
  return data ?? null;
}
