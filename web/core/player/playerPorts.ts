/**
 * The player's ways out of the playback core: the hosted service's player procedures, the sink of shop
 * listening records, usage events, error notices, error reports and the host's help when the sound
 * output is lost. The application shell wires them;
 * without it (tests, pages that mount the player alone) the player keeps to this computer.
 */
import { restartWhenSoundReturns } from '../../bridge/soundOutput';
import { reportError } from '../errors/reportError';
import { notify } from '../notices/notices';
import { recordUsageEvent } from '../usage/recorder';
import type { PlayerControllerDeps, PlayerService } from './PlayerController';
import type { ListeningSink } from './shopListening';

export interface PlayerPorts {
  /** The service's player procedures; null when there is none to call. */
  service: PlayerService | null;
  listeningSink: ListeningSink;
  recordUsage: NonNullable<PlayerControllerDeps['recordUsage']>;
  showError: NonNullable<PlayerControllerDeps['showError']>;
  reportError: NonNullable<PlayerControllerDeps['reportError']>;
  /** The audio context's output is gone for good: only a new web process plays again. */
  soundOutputLost: () => void;
}

/** Errors are shown and reported here; no service is called and no listening record leaves. */
export const LOCAL_PLAYER_PORTS: PlayerPorts = Object.freeze({
  service: null,
  listeningSink: { track: () => {} },
  recordUsage: recordUsageEvent,
  showError: (text: string) => notify('error', text),
  reportError: (error: unknown, context: Parameters<PlayerPorts['reportError']>[1]) => reportError('Player', error, context),
  soundOutputLost: restartWhenSoundReturns,
});
