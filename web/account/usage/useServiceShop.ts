// The shop the hosted service knows for the signed-in account, with this computer's fingerprint: what
// the player's shop listening records are sent for.

import { useEffect, useState } from 'react';
import type { ShopIdentity } from '../../core/player/shopListening';
import { getAccessToken } from '../auth/accessToken';
import { getDeviceFingerprint } from './deviceFingerprint';
import { useRpcQuery } from '../rpc/useRpc';

/**
 * Null until the service names a shop (asked only when an account was signed in at mount). A new shop
 * replaces the previous one once this computer's fingerprint is read.
 */
export function useServiceShop(): ShopIdentity | null {
  const [signedIn] = useState(() => getAccessToken() !== null);
  const { data } = useRpcQuery('salons.mineCurrent', undefined, { enabled: signedIn });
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
  return shop;
}
