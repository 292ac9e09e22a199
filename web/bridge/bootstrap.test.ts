import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

import { BOOT_CRASH_CLEARANCE_DELAY_MS, bootstrapDesktopIpc } from './bootstrap';
import { installFakeHost, type FakeHost } from './testing/fakeHost';

function stubNotification(permission: NotificationPermission, answer: NotificationPermission = 'granted') {
  const requestPermission = vi.fn(async () => answer);
  vi.stubGlobal('Notification', { permission, requestPermission });
  return requestPermission;
}

describe('bootstrapDesktopIpc', () => {
  let host: FakeHost | undefined;

  beforeEach(() => {
    vi.useFakeTimers();
    vi.spyOn(console, 'info').mockImplementation(() => {});
  });

  afterEach(() => {
    host?.remove();
    host = undefined;
    delete window.__CALMERIA_DESKTOP__;
    vi.useRealTimers();
    vi.unstubAllGlobals();
  });

  it('in an ordinary browser records "unknown" three times and fails quietly', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    await bootstrapDesktopIpc();
    await vi.advanceTimersByTimeAsync(BOOT_CRASH_CLEARANCE_DELAY_MS);

    expect(window.__CALMERIA_DESKTOP__).toEqual({ os: 'unknown', osVer: 'unknown', appVer: 'unknown' });
    const messages = warn.mock.calls.map((call) => call[0]);
    expect(messages).toContain('[Desktop IPC] metadata detection failed');
    expect(messages).not.toContain('[Desktop] IPC bootstrap failed');
  });

  it('in the host records the desktop facts and clears the boot-crash record at 30 s', async () => {
    stubNotification('granted');
    host = installFakeHost({
      os: { platform: 'linux', version: '12' },
      answers: { get_app_version: () => '0.1.0', clear_boot_crashes: () => null },
    });
    await bootstrapDesktopIpc();
    expect(window.__CALMERIA_DESKTOP__).toEqual({ os: 'linux', osVer: '12', appVer: '0.1.0' });

    await vi.advanceTimersByTimeAsync(BOOT_CRASH_CLEARANCE_DELAY_MS - 1);
    expect(host.callsOf('clear_boot_crashes')).toHaveLength(0);
    await vi.advanceTimersByTimeAsync(1);
    expect(host.callsOf('clear_boot_crashes')).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(10 * BOOT_CRASH_CLEARANCE_DELAY_MS);
    expect(host.callsOf('clear_boot_crashes')).toHaveLength(1);
  });

  it('keeps all three values unknown when any detection fails', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    host = installFakeHost({ os: { platform: 'linux', version: '12' }, answers: {} });
    await bootstrapDesktopIpc();
    expect(window.__CALMERIA_DESKTOP__).toEqual({ os: 'unknown', osVer: 'unknown', appVer: 'unknown' });
    expect(warn.mock.calls.map((call) => call[0])).toContain('[Desktop IPC] metadata detection failed');
  });

  // Vitest fails the run on an unhandled rejection, so a clearance failure that escaped would show.
  it('ignores a failing clearance', async () => {
    host = installFakeHost({
      answers: {
        get_app_version: () => '0.1.0',
        clear_boot_crashes: () => {
          throw new Error('no record');
        },
      },
    });
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    await bootstrapDesktopIpc();
    await vi.advanceTimersByTimeAsync(BOOT_CRASH_CLEARANCE_DELAY_MS);
    expect(host.callsOf('clear_boot_crashes')).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(0);
  });

  describe('notification permission', () => {
    it.each([
      { permission: 'default' as const, hostGrants: false, asksHost: true, requests: true },
      { permission: 'default' as const, hostGrants: true, asksHost: true, requests: false },
      { permission: 'granted' as const, hostGrants: false, asksHost: false, requests: false },
      { permission: 'denied' as const, hostGrants: true, asksHost: false, requests: true },
    ])('page "$permission", host grants: $hostGrants', async ({ permission, hostGrants, asksHost, requests }) => {
      const requestPermission = stubNotification(permission);
      host = installFakeHost({
        answers: {
          get_app_version: () => '0.1.0',
          'notification.is_permission_granted': () => hostGrants,
        },
      });
      await bootstrapDesktopIpc();
      await vi.advanceTimersByTimeAsync(0);
      expect(host.callsOf('notification.is_permission_granted')).toHaveLength(asksHost ? 1 : 0);
      expect(requestPermission).toHaveBeenCalledTimes(requests ? 1 : 0);
    });

    it('logs a failed request without stopping the bootstrap', async () => {
      const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
      host = installFakeHost({ answers: { get_app_version: () => '0.1.0', clear_boot_crashes: () => null } });
      vi.stubGlobal('Notification', {
        permission: 'denied',
        requestPermission: () => Promise.reject(new Error('refused')),
      });
      await bootstrapDesktopIpc();
      await vi.advanceTimersByTimeAsync(BOOT_CRASH_CLEARANCE_DELAY_MS);
      expect(warn.mock.calls.map((call) => call[0])).toContain('[Desktop IPC] notification permission failed');
      expect(host.callsOf('clear_boot_crashes')).toHaveLength(1);
    });
  });
});
