import { afterEach, describe, expect, it, vi } from 'vitest';

import { autostartDisable, autostartEnable, autostartIsEnabled } from './autostart';
import { detectDesktop, isDesktopHost, isInsideDesktopHost } from './detect';
import { hostInvoke, hostListen } from './ipc';
import { platformName, systemVersion } from './osInfo';
import { openSettingsStore } from './settingsStore';
import { installFakeHost, type FakeHost } from './testing/fakeHost';
import { checkForUpdate } from './updateCheck';

let host: FakeHost | undefined;
afterEach(() => {
  host?.remove();
  host = undefined;
});

describe('host detection', () => {
  it('isDesktopHost follows the marker flag at each call', () => {
    expect(isDesktopHost()).toBe(false);
    host = installFakeHost({ marker: false });
    expect(isDesktopHost()).toBe(false);
    window.__CALMERIA_HOST__ = true;
    expect(isDesktopHost()).toBe(true);
  });

  it.each([
    { name: 'a plain web page', bridge: false, href: 'https://app.calmeria.fr/', desktop: false },
    { name: 'the development server', bridge: false, href: 'http://localhost:1420/', desktop: false },
    { name: 'the host interface object', bridge: true, href: 'http://localhost:1420/', desktop: true },
    { name: "the host's asset scheme", bridge: false, href: 'calmeria://localhost/index.html', desktop: true },
    { name: "the host's local asset host", bridge: false, href: 'http://calmeria.localhost/', desktop: true },
  ])('IS_DESKTOP for $name', ({ bridge, href, desktop }) => {
    const url = new URL(href);
    const fakeWindow = {
      __CALMERIA_BRIDGE__: bridge ? {} : undefined,
      location: { protocol: url.protocol, hostname: url.hostname },
    } as unknown as Window;
    expect(detectDesktop(fakeWindow)).toBe(desktop);
  });

  it('IS_DESKTOP is false without a window', () => {
    expect(detectDesktop(undefined)).toBe(false);
  });

  it.each([
    { protocol: 'http:', marker: false, inside: false },
    { protocol: 'https:', marker: false, inside: false },
    { protocol: 'file:', marker: false, inside: false },
    { protocol: 'calmeria:', marker: false, inside: true },
    { protocol: 'http:', marker: true, inside: true },
  ])('the audio code sees a page from $protocol with marker $marker as inside the host: $inside', ({ protocol, marker, inside }) => {
    vi.stubGlobal('location', { protocol });
    try {
      if (marker) host = installFakeHost();
      expect(isInsideDesktopHost()).toBe(inside);
    } finally {
      vi.unstubAllGlobals();
    }
  });
});

describe('outside the host', () => {
  it('every host call fails instead of hanging', async () => {
    await expect(hostInvoke('get_app_version')).rejects.toThrow();
    await expect(hostListen('tray-play-pause', () => {})).rejects.toThrow();
    await expect(autostartIsEnabled()).rejects.toThrow();
    await expect(openSettingsStore('settings.json')).rejects.toThrow();
    await expect(checkForUpdate()).rejects.toThrow();
    expect(() => platformName()).toThrow();
    expect(() => systemVersion()).toThrow();
  });
});

describe('inside the host', () => {
  it('passes commands and arguments through and returns the result', async () => {
    host = installFakeHost({ answers: { echo: (args) => ({ got: args }) } });
    await expect(hostInvoke('echo', { a: 1 })).resolves.toEqual({ got: { a: 1 } });
    await expect(hostInvoke('echo')).resolves.toEqual({ got: {} });
  });

  it('hostListen filters by window label when one is given, and its result unsubscribes on both sides', async () => {
    host = installFakeHost();
    const any = vi.fn();
    const fromMain = vi.fn();
    const fromOther = vi.fn();
    const stopAny = await hostListen('x', any);
    await hostListen('x', fromMain, { windowLabel: 'main' });
    await hostListen('x', fromOther, { windowLabel: 'settings' });
    // The host delivers to the page of its one window, `main`, without naming it.
    host.emit('x', 1);
    expect(any).toHaveBeenCalledTimes(1);
    expect(fromMain).toHaveBeenCalledTimes(1);
    expect(fromOther).not.toHaveBeenCalled();

    await stopAny();
    expect(host.listenerCount('x')).toBe(2);
    expect(host.callsOf('event.unlisten')).toHaveLength(1);
  });

  it('start at login maps onto the three host operations', async () => {
    let enabled = false;
    host = installFakeHost({
      answers: {
        'autostart.is_enabled': () => enabled,
        'autostart.enable': () => void (enabled = true),
        'autostart.disable': () => void (enabled = false),
      },
    });
    await expect(autostartIsEnabled()).resolves.toBe(false);
    await autostartEnable();
    await expect(autostartIsEnabled()).resolves.toBe(true);
    await autostartDisable();
    await expect(autostartIsEnabled()).resolves.toBe(false);
  });

  it('the settings store handle reads, writes and saves through the host store it opened', async () => {
    const stores = new Map<number, Map<string, unknown>>([[7, new Map([['first_run_done', true]])]]);
    let saves = 0;
    host = installFakeHost({
      answers: {
        'store.load': ({ path }) => (path === 'settings.json' ? 7 : Promise.reject(new Error('no such store'))),
        'store.get': ({ rid, key }) => {
          const store = stores.get(rid as number)!;
          return store.has(key as string) ? { found: true, value: store.get(key as string) } : { found: false };
        },
        'store.set': ({ rid, key, value }) => void stores.get(rid as number)!.set(key as string, value),
        'store.save': () => void saves++,
      },
    });
    const store = await openSettingsStore('settings.json');
    await expect(store.get('first_run_done')).resolves.toBe(true);
    await expect(store.get('autostart_enabled')).resolves.toBeUndefined();
    await store.set('autostart_enabled', false);
    await expect(store.get('autostart_enabled')).resolves.toBe(false);
    await store.save();
    expect(saves).toBe(1);
    expect(host.callsOf('store.set')).toEqual([{ rid: 7, key: 'autostart_enabled', value: false }]);
  });

  it('a stored null is a value, not an absent key', async () => {
    host = installFakeHost({
      answers: { 'store.load': () => 1, 'store.get': () => ({ found: true, value: null }) },
    });
    const store = await openSettingsStore('settings.json');
    await expect(store.get('k')).resolves.toBeNull();
  });

  it('reads the platform name and system version without a call', () => {
    host = installFakeHost({ os: { platform: 'linux', version: '12.7' } });
    expect(platformName()).toBe('linux');
    expect(systemVersion()).toBe('12.7');
    expect(host.calls).toEqual([]);
  });

  it('the update check gives nothing, or an update whose install names its version', async () => {
    let answer: unknown = null;
    host = installFakeHost({
      answers: { 'updater.check': () => answer, 'updater.download_and_install': () => null },
    });
    await expect(checkForUpdate()).resolves.toBeNull();

    answer = { version: '0.2.0', date: '2026-12-01', notes: 'Corrections' };
    const update = await checkForUpdate();
    expect(update).toMatchObject({ available: true, version: '0.2.0', notes: 'Corrections' });
    await update!.downloadAndInstall();
    expect(host.callsOf('updater.download_and_install')).toEqual([{ version: '0.2.0' }]);
  });
});
