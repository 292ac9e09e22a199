/**
 * Retries, once per start, the establishment identity that onboarding could not deliver
 * (`calmeria:identity-pending`). Sent once someone is signed in, so that the request carries the session;
 * removed when the service takes it, kept for the next start when it does not. Silent either way.
 */
import { useEffect } from 'react';
import { STORAGE_KEYS } from '../../core/storage/keys';
import { parseJson, readText, removeKey } from '../../core/storage/storage';
import { isPlainObject } from '../../core/storage/values';
import { useAuth } from '../auth/AuthProvider';
import type { RpcClient } from '../rpc/rpcClient';
import type { ProcedureInput } from '../rpc/rpcContract';
import { useRpcClient } from '../rpc/RpcProvider';

export type IdentityUploadResult = 'nothing_pending' | 'discarded' | 'sent' | 'failed';

const TAG = '[usePendingIdentityUpload]';

type EstablishmentIdentity = ProcedureInput<'businessProfile.setEstablishmentIdentity'>;

/**
 * Sends the pending identity, if any. A value that is not a JSON object cannot be an identity: it is
 * removed without a request (it would fail the same way at every start).
 */
export async function uploadPendingIdentity(client: RpcClient): Promise<IdentityUploadResult> {
  const raw = readText(STORAGE_KEYS.identityPending);
  if (raw === null) return 'nothing_pending';
  const identity = parseJson(raw);
  if (!isPlainObject(identity)) {
    removeKey(STORAGE_KEYS.identityPending, TAG);
    return 'discarded';
  }
  try {
    await client.mutate('businessProfile.setEstablishmentIdentity', identity as unknown as EstablishmentIdentity);
  } catch {
    return 'failed';
  }
  // Only the identity that was sent is removed: onboarding may have stored a newer one meanwhile.
  if (readText(STORAGE_KEYS.identityPending) === raw) removeKey(STORAGE_KEYS.identityPending, TAG);
  return 'sent';
}

// One upload per client, that is per run of the application (and not again when the shell remounts).
const uploadedWith = new WeakSet<RpcClient>();

/**
 * Runs the pending identity upload once, as soon as the authentication provider has finished loading and
 * someone is signed in (the guest of a build without hosted authentication included).
 */
export function usePendingIdentityUpload(): void {
  const client = useRpcClient();
  const { loading, user } = useAuth();
  const signedIn = !loading && user !== null;
  useEffect(() => {
    if (!signedIn || uploadedWith.has(client)) return;
    uploadedWith.add(client);
    void uploadPendingIdentity(client);
  }, [client, signedIn]);
}
