// The onboarding's service calls, made through the run's RPC client.

import type { OnboardingService } from '../../core/onboarding/saveAnswers';
import type { RpcClient } from '../rpc/rpcClient';

export function createOnboardingService(client: RpcClient): OnboardingService {
  return {
    setPreferences: (preferences) => client.mutate('userPreferences.set', preferences),
    generateMadeForYou: () => client.mutate('playlists.generateMadeForYou'),
    setEstablishmentIdentity: (identity) => client.mutate('businessProfile.setEstablishmentIdentity', identity),
  };
}
