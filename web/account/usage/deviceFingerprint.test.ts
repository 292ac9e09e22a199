import { afterEach, describe, expect, it, vi } from 'vitest';
import { forgetDeviceFingerprintForTests, getDeviceFingerprint } from './deviceFingerprint';

const UUID_V7 = /^[0-9a-f]{8}-[0-9a-f]{4}-7[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;

afterEach(() => {
  forgetDeviceFingerprintForTests();
  delete (window as { Capacitor?: unknown }).Capacitor;
});

describe('getDeviceFingerprint', () => {
  it('is created once, stored, and the same on the next run', async () => {
    const first = await getDeviceFingerprint();
    expect(first).toMatch(UUID_V7);
    expect(localStorage.getItem('calmeria:device-fingerprint')).toBe(first);
    forgetDeviceFingerprintForTests();
    expect(await getDeviceFingerprint()).toBe(first);
  });

  it('is computed once per run', async () => {
    const first = await getDeviceFingerprint();
    localStorage.setItem('calmeria:device-fingerprint', 'changed-elsewhere');
    expect(await getDeviceFingerprint()).toBe(first);
  });

  it('falls back to a fresh value per run when storage fails', async () => {
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
      throw new DOMException('denied', 'SecurityError');
    });
    const first = await getDeviceFingerprint();
    forgetDeviceFingerprintForTests();
    const second = await getDeviceFingerprint();
    expect(first).toMatch(UUID_V7);
    expect(second).toMatch(UUID_V7);
    expect(second).not.toBe(first);
  });

  it("uses the mobile shell's device identifier inside a native shell", async () => {
    (window as { Capacitor?: unknown }).Capacitor = {
      isNativePlatform: () => true,
      getPlatform: () => 'ios',
      Plugins: { Device: { getId: async () => ({ identifier: 'device-42' }) } },
    };
    expect(await getDeviceFingerprint()).toBe('device-42');
    expect(localStorage.getItem('calmeria:device-fingerprint')).toBeNull();
  });
});
