import { describe, expect, it } from 'vitest';
import { reminderId, scheduleProspectReminder, type ReminderNotification, type ReminderService } from './reminder';

const NOW = Date.parse('2026-12-16T09:00:00Z');
const ID = '3f2a9c10-7b4e-4d1a-9c55-0a1b2c3d4e5f';

/** The platform's notification service as a recorder (the platform has no peer to run here). */
function recordingService(granted = true): ReminderService & { scheduled: ReminderNotification[] } {
  const scheduled: ReminderNotification[] = [];
  return {
    scheduled,
    requestPermission: async () => granted,
    schedule: async (notification) => void scheduled.push(notification),
  };
}

describe('reminderId', () => {
  it.each([
    [ID, 0x3f2a9c10],
    ['00000000-7b4e-4d1a-9c55-0a1b2c3d4e5f', NOW],
    ['0000-0000-ab', NOW],
    ['salon-42', NOW],
    ['', NOW],
  ])('%s → %d', (id, expected) => {
    expect(reminderId(id, NOW)).toBe(expected);
  });
});

describe('scheduleProspectReminder', () => {
  it('schedules one notification 30 minutes before a contact two hours away', async () => {
    const service = recordingService();
    const contact = new Date(NOW + 2 * 3_600_000);
    const scheduled = await scheduleProspectReminder(ID, 'Coiffure Lou', contact, { service, now: () => NOW });
    expect(service.scheduled).toEqual([
      {
        id: 0x3f2a9c10,
        title: 'Rappel — Coiffure Lou',
        body: 'Prochain contact prévu dans 30 minutes',
        at: new Date(NOW + 90 * 60_000),
        allowWhileIdle: true,
        extra: { prospectId: ID },
        actionTypeId: 'PROSPECT_REMINDER',
      },
    ]);
    expect(scheduled).toEqual(service.scheduled[0]);
  });

  it.each([
    ['a contact 20 minutes away', ID, new Date(NOW + 20 * 60_000), true],
    ['a contact exactly 30 minutes away', ID, new Date(NOW + 30 * 60_000), true],
    ['no contact time', ID, null, true],
    ['an unreadable contact time', ID, 'plus tard', true],
    ['no prospect id', '', new Date(NOW + 2 * 3_600_000), true],
    ['notifications refused', ID, new Date(NOW + 2 * 3_600_000), false],
  ])('schedules nothing for %s', async (_case, id, contact, granted) => {
    const service = recordingService(granted);
    expect(await scheduleProspectReminder(id, 'Lou', contact, { service, now: () => NOW })).toBeNull();
    expect(service.scheduled).toEqual([]);
  });

  it('stays silent when the platform has no service or the service fails', async () => {
    const later = new Date(NOW + 2 * 3_600_000);
    expect(await scheduleProspectReminder(ID, 'Lou', later, { service: null, now: () => NOW })).toBeNull();
    const broken: ReminderService = {
      requestPermission: async () => true,
      schedule: async () => {
        throw new Error('plugin missing');
      },
    };
    expect(await scheduleProspectReminder(ID, 'Lou', later, { service: broken, now: () => NOW })).toBeNull();
  });
});
