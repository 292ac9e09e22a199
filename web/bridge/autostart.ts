/** Start at login, through the host's start-at-login service. */
import { HOST_SERVICES } from './hostCalls';
import { hostInvoke } from './ipc';

export async function autostartIsEnabled(): Promise<boolean> {
  return (await hostInvoke<boolean>(HOST_SERVICES.autostartIsEnabled)) === true;
}

export async function autostartEnable(): Promise<void> {
  await hostInvoke(HOST_SERVICES.autostartEnable);
}

export async function autostartDisable(): Promise<void> {
  await hostInvoke(HOST_SERVICES.autostartDisable);
}
