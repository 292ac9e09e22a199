// Connects the settings' AI-disclosure acknowledgement to the service client
// (`compliance.acknowledgeAIDisclosure`). A build without a service sends nothing: its client fails at
// once without a request, and that is the local behaviour, not a failure worth a warning.

import { setAIDisclosureSender } from '../../core/settings/aiDisclosure';
import type { RpcClient } from '../rpc/rpcClient';
import { isServiceNotConfigured } from '../rpc/serviceAvailability';

/** Registers the sender for `client`; returns the function that unregisters it. */
export function connectAIDisclosureSender(client: RpcClient): () => void {
  return setAIDisclosureSender(async (input) => {
    try {
      await client.mutate('compliance.acknowledgeAIDisclosure', input);
    } catch (error) {
      if (isServiceNotConfigured(error)) return;
      throw error;
    }
  });
}
