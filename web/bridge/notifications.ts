/** Permission to show system notifications: the page's standard interface, which the host answers. */
import { HOST_SERVICES } from './hostCalls';
import { hostInvoke } from './ipc';

/**
 * True when notifications are allowed. While the page's permission still reads "default" the host is asked,
 * since it may have granted it on the page's behalf.
 */
export async function notificationPermissionGranted(): Promise<boolean> {
  const permission = window.Notification.permission;
  if (permission === 'default') {
    return (await hostInvoke<boolean>(HOST_SERVICES.notificationIsPermissionGranted)) === true;
  }
  return permission === 'granted';
}

/** The page's standard permission request; resolves to the new permission. */
export async function requestNotificationPermission(): Promise<NotificationPermission> {
  return window.Notification.requestPermission();
}
