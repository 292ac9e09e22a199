/**
 * Start at login, through the host's start-at-login service. A change that the host made is also told to
 * the hosted service as a desktop usage event (best effort; nothing is sent when no service is configured).
 */
import { postAutostartEvent } from '../account/usage/autostartEvent';
import { HOST_SERVICES } from './hostCalls';
import { hostInvoke } from './ipc';

export async function autostartIsEnabled(): Promise<boolean> {
  return (await hostInvoke<boolean>(HOST_SERVICES.autostartIsEnabled)) === true;
}

export async function autostartEnable(): Promise<void> {
  await hostInvoke(HOST_SERVICES.autostartEnable);
  void postAutostartEvent(true);
}

export async function autostartDisable(): Promise<void> {
  await hostInvoke(HOST_SERVICES.autostartDisable);
  void postAutostartEvent(false);
}
