/** Asks the host for a new web process once the sound server answers again. */
import { isInsideDesktopHost } from './detect';
import { HOST_COMMANDS } from './hostCalls';
import { hostInvoke } from './ipc';

/**
 * A web process whose sound output went away with the sound server never gets it back, and reloading the
 * page in it hangs; only a new process plays again. Outside the host there is nobody to ask.
 */
export function restartWhenSoundReturns(): void {
  if (!isInsideDesktopHost()) return;
  hostInvoke(HOST_COMMANDS.restartWhenSoundReturns).catch((error: unknown) => {
    console.error('[Host] could not ask for a new web process:', error);
  });
}
