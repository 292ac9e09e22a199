// The shop the hosted service knows for the signed-in account, with this computer's fingerprint: what
// the player's shop listening records are sent for.

import { useEffect, useState, type ReactNode } from 'react';
import type { ShopIdentity } from '../../core/player/shopListening';
import { getAccessToken } from '../auth/accessToken';
import { useLazyServiceQuery } from '../rpc/useLazyServiceQuery';
import { getDeviceFingerprint } from './deviceFingerprint';

/**
 * Null until the service names a shop (asked only when an account was signed in at mount). A new shop
 * replaces the previous one once this computer's fingerprint is read. The caller renders `query`
 * beside its children: it asks the service.
 */
export function useServiceShop(): { shop: ShopIdentity | null; query: ReactNode } {
  const [signedIn] = useState(() => getAccessToken() !== null);
  const [{ data }, query] = useLazyServiceQuery('salons.mineCurrent', signedIn);
  const salonId = data?.salonId ?? null;
  const businessProfileId = data?.businessProfileId ?? null;
  const [shop, setShop] = useState<ShopIdentity | null>(null);
  useEffect(() => {
    if (!salonId) {
      setShop(null);
      return;
    }
    let current = true;
    getDeviceFingerprint()
      .catch(() => null)
      .then((deviceFingerprint) => {
        if (current) setShop({ salonId, businessProfileId, deviceFingerprint });
      });
    return () => {
      current = false;
    };
  }, [salonId, businessProfileId]);
  return { shop, query };
}
