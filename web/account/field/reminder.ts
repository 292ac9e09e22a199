// A local reminder 30 minutes before the next contact with a prospect added on the spot: the mobile
// shell's local notifications, else the web view's notifications while the page stays open. Every
// failure is silent.

const LEAD_TIME_MS = 30 * 60_000;

export interface ReminderNotification {
  id: number;
  title: string;
  body: string;
  at: Date;
  allowWhileIdle: true;
  extra: { prospectId: string };
  actionTypeId: 'PROSPECT_REMINDER';
}

/** The platform's local-notification service. */
export interface ReminderService {
  /** Resolves true when notifications may be shown. */
  requestPermission(): Promise<boolean>;
  schedule(notification: ReminderNotification): Promise<void>;
}

/** The first eight hexadecimal digits of the id as a number; the current time when that gives nothing or zero. */
export function reminderId(prospectId: string, now: number): number {
  const head = /^[0-9a-f]{8}/i.exec(prospectId.replace(/-/g, ''));
  const id = head ? Number.parseInt(head[0], 16) : 0;
  return id > 0 ? id : now;
}

interface NativeLocalNotifications {
  requestPermissions?: () => Promise<{ display?: string }>;
  schedule?: (options: {
    notifications: {
      id: number;
      title: string;
      body: string;
      schedule: { at: Date; allowWhileIdle: boolean };
      extra: Record<string, unknown>;
      actionTypeId: string;
    }[];
  }) => Promise<unknown>;
}

function nativeNotifications(): NativeLocalNotifications | null {
  const shell = (
    globalThis as { Capacitor?: { isNativePlatform?: () => boolean; Plugins?: { LocalNotifications?: NativeLocalNotifications } } }
  ).Capacitor;
  return shell?.isNativePlatform?.() ? (shell.Plugins?.LocalNotifications ?? null) : null;
}

/** The reminder service of this platform, or null when it has none. */
export function platformReminderService(): ReminderService | null {
  const native = nativeNotifications();
  if (native?.requestPermissions && native.schedule) {
    const schedule = native.schedule;
    return {
      requestPermission: async () => (await native.requestPermissions!()).display === 'granted',
      schedule: async ({ at, allowWhileIdle, ...rest }) => {
        await schedule({ notifications: [{ ...rest, schedule: { at, allowWhileIdle } }] });
      },
    };
  }
  if (typeof Notification === 'undefined') return null;
  return {
    requestPermission: async () => (await Notification.requestPermission()) === 'granted',
    schedule: async (notification) => {
      setTimeout(
        () => {
          try {
            new Notification(notification.title, { body: notification.body, tag: `prospect-${notification.id}`, data: notification.extra });
          } catch {
            // the page can no longer show notifications
          }
        },
        Math.max(0, notification.at.getTime() - Date.now()),
      );
    },
  };
}

function timeOf(value: Date | string | null | undefined): number | null {
  if (value === null || value === undefined || value === '') return null;
  const time = (value instanceof Date ? value : new Date(value)).getTime();
  return Number.isNaN(time) ? null : time;
}

/**
 * Schedules the reminder; resolves to it, or to null when none was scheduled (no id or time, a time less
 * than 30 minutes away, no permission, no service, or any failure).
 */
export async function scheduleProspectReminder(
  prospectId: string | null | undefined,
  name: string,
  nextContact: Date | string | null | undefined,
  options: { service?: ReminderService | null; now?: () => number } = {},
): Promise<ReminderNotification | null> {
  try {
    const contactAt = timeOf(nextContact);
    if (!prospectId || contactAt === null) return null;
    const now = (options.now ?? Date.now)();
    const remindAt = contactAt - LEAD_TIME_MS;
    if (remindAt <= now) return null;
    const service = options.service === undefined ? platformReminderService() : options.service;
    if (!service || !(await service.requestPermission())) return null;
    const notification: ReminderNotification = {
      id: reminderId(prospectId, now),
      title: `Rappel — ${name}`,
      body: 'Prochain contact prévu dans 30 minutes',
      at: new Date(remindAt),
      allowWhileIdle: true,
      extra: { prospectId },
      actionTypeId: 'PROSPECT_REMINDER',
    };
    await service.schedule(notification);
    return notification;
  } catch {
    return null;
  }
}
