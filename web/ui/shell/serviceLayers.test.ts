import { describe, expect, it, vi } from 'vitest';
import type { RpcClient } from '../../account/rpc/rpcClient';
import { composedId } from '../../core/composed/testing/composedFixtures';
import type { PlaybackEventInput } from '../../core/player/PlayerController';
import { playerPortsOf } from './serviceLayers';

const mine = composedId(6, 3);

function record(trackId: number): PlaybackEventInput {
  return {
    trackId,
    playedMs: 1000,
    completed: true,
    skipped: false,
    skipReason: 'natural_end',
    action: 'complete',
    wasOwnerAction: false,
    sessionId: 's',
    businessType: null,
  };
}

describe("the player's ways to the service", () => {
  it('never name a composed track: its playback records stay here, the smart pick hears only catalogue ids', async () => {
    const mutate = vi.fn(async () => null);
    const { service } = playerPortsOf({ mutate } as unknown as RpcClient);
    await service!.recordEvent(record(mine));
    await service!.recordEvent(record(4));
    await service!.getSmartNext({ currentTrackId: mine, historyTrackIds: [mine, 2, 9], sessionId: 's' });
    expect(mutate.mock.calls).toEqual([
      ['playback.recordEvent', record(4)],
      ['engine.getSmartNext', { currentTrackId: null, historyTrackIds: [2, 9], sessionId: 's' }],
    ]);
  });
});
