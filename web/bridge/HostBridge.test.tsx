import { act, render } from '@testing-library/react';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';

import { HostBridge } from './HostBridge';
import { installFakeHost, type FakeHost } from './testing/fakeHost';
import { FIRST_UPDATE_CHECK_DELAY_MS, UPDATE_CHECK_INTERVAL_MS } from './useAutoUpdate';
import { waitUntil } from '../test/waitUntil';

const HOST_EVENTS = ['autostart:first-enable-toast', 'tray-play-pause', 'audio:autoresume-on-boot', 'app:crash-loop-detected'];

function renderBridge() {
  return render(<HostBridge announceFirstEnable={() => {}} />);
}

/** Lets the pending subscriptions complete. */
async function settle() {
  await act(async () => {
    await vi.advanceTimersByTimeAsync(0);
  });
}

describe('HostBridge', () => {
  let host: FakeHost | undefined;
  const originalLang = document.documentElement.lang;

  beforeEach(() => {
    vi.useFakeTimers();
  });

  afterEach(() => {
    host?.remove();
    host = undefined;
    document.documentElement.lang = originalLang;
    vi.useRealTimers();
  });

  it('in an ordinary browser subscribes to nothing and never checks for updates', async () => {
    // The interface object alone (no marker flag) does not make a desktop host.
    host = installFakeHost({ marker: false, answers: { 'updater.check': () => null } });
    const view = render(<HostBridge announceFirstEnable={() => {}} />);
    await settle();
    await act(async () => {
      await vi.advanceTimersByTimeAsync(FIRST_UPDATE_CHECK_DELAY_MS + 2 * UPDATE_CHECK_INTERVAL_MS);
    });
    expect(host.calls).toEqual([]);
    expect(view.container).toBeEmptyDOMElement();
  });

  it('renders nothing and subscribes to the four host events, ending them all on unmount', async () => {
    host = installFakeHost();
    const view = render(<HostBridge announceFirstEnable={() => {}} />);
    await settle();
    for (const event of HOST_EVENTS) expect(host.listenerCount(event)).toBe(1);
    expect(view.container).toBeEmptyDOMElement();

    view.unmount();
    await settle();
    for (const event of HOST_EVENTS) expect(host.listenerCount(event)).toBe(0);
    expect(host.callsOf('event.unlisten')).toHaveLength(HOST_EVENTS.length);
  });

  it('turns the tray play/pause and the at-login resume into window events', async () => {
    vi.spyOn(console, 'info').mockImplementation(() => {});
    host = installFakeHost();
    const toggles = vi.fn();
    const resumes = vi.fn();
    window.addEventListener('calmeria:tray-toggle-playback', toggles);
    window.addEventListener('calmeria:autoresume-boot', resumes);
    try {
      renderBridge();
      await settle();
      host.emit('tray-play-pause');
      host.emit('tray-play-pause');
      host.emit('audio:autoresume-on-boot');
      expect(toggles).toHaveBeenCalledTimes(2);
      expect(resumes).toHaveBeenCalledTimes(1);
    } finally {
      window.removeEventListener('calmeria:tray-toggle-playback', toggles);
      window.removeEventListener('calmeria:autoresume-boot', resumes);
    }
  });

  it('reports a crash loop on the console only', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    host = installFakeHost();
    const view = renderBridge();
    await settle();
    host.emit('app:crash-loop-detected');
    expect(error).toHaveBeenCalledTimes(1);
    expect(String(error.mock.calls[0][0])).toMatch(/crash loop/i);
    expect(view.container.textContent).toBe('');
  });

  describe('automatic update', () => {
    // The updater module is loaded on first use; have it loaded so that fake time alone drives the checks.
    beforeAll(async () => {
      await import('./updater');
    });

    it('checks 30 s after mounting, installs what it finds, and checks again every 4 hours', async () => {
      let answer: unknown = { version: '0.2.0', date: '2026-12-01T10:00:00Z', notes: 'Corrections' };
      host = installFakeHost({
        answers: {
          'updater.check': () => answer,
          'updater.download_and_install': () => null,
        },
      });
      renderBridge();
      await settle();
      await act(async () => {
        await vi.advanceTimersByTimeAsync(FIRST_UPDATE_CHECK_DELAY_MS - 1);
      });
      expect(host.callsOf('updater.check')).toHaveLength(0);
      await act(async () => {
        await vi.advanceTimersByTimeAsync(1);
      });
      await waitUntil(() => expect(host!.callsOf('updater.download_and_install')).toEqual([{ version: '0.2.0' }]));
      expect(host.callsOf('updater.check')).toHaveLength(1);

      answer = null;
      await act(async () => {
        await vi.advanceTimersByTimeAsync(UPDATE_CHECK_INTERVAL_MS - FIRST_UPDATE_CHECK_DELAY_MS);
      });
      await waitUntil(() => expect(host!.callsOf('updater.check')).toHaveLength(2));
      expect(host.callsOf('updater.download_and_install')).toHaveLength(1);
    });

    it('logs a failed download and checks again at the next tick', async () => {
      const error = vi.spyOn(console, 'error').mockImplementation(() => {});
      host = installFakeHost({
        answers: {
          'updater.check': () => ({ version: '0.2.0' }),
          'updater.download_and_install': () => {
            throw new Error('update refused: the signature does not match the file');
          },
        },
      });
      renderBridge();
      await settle();
      await act(async () => {
        await vi.advanceTimersByTimeAsync(FIRST_UPDATE_CHECK_DELAY_MS);
      });
      await waitUntil(() =>
        expect(error).toHaveBeenCalledWith('[useAutoUpdate] update failed:', 'update refused: the signature does not match the file'),
      );
      await act(async () => {
        await vi.advanceTimersByTimeAsync(UPDATE_CHECK_INTERVAL_MS);
      });
      await waitUntil(() => expect(host!.callsOf('updater.check')).toHaveLength(2));
    });

    it('stops checking once unmounted', async () => {
      host = installFakeHost({ answers: { 'updater.check': () => null } });
      const view = renderBridge();
      await settle();
      view.unmount();
      await act(async () => {
        await vi.advanceTimersByTimeAsync(FIRST_UPDATE_CHECK_DELAY_MS + UPDATE_CHECK_INTERVAL_MS);
      });
      expect(host.callsOf('updater.check')).toHaveLength(0);
    });
  });
});
