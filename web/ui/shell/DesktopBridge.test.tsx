import { act, render, screen } from '@testing-library/react';
import { Toaster } from 'sonner';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

import { installFakeHost, type FakeHost } from '../../bridge/testing/fakeHost';
import { DesktopBridge } from './DesktopBridge';

function renderBridge() {
  return render(
    <>
      <Toaster />
      <DesktopBridge />
    </>,
  );
}

/** Shows the notices raised so far. */
async function showNotices() {
  await act(async () => {
    await vi.advanceTimersByTimeAsync(50);
  });
}

/** Lets the pending subscriptions complete. */
async function settle() {
  await act(async () => {
    await vi.advanceTimersByTimeAsync(0);
  });
}

describe('DesktopBridge', () => {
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

  describe('first-enable notice', () => {
    it.each([
      { lang: 'fr', text: 'Calmeria démarrera avec votre PC. Modifiable dans Réglages → Démarrage.', action: 'Compris' },
      { lang: 'fr-CA', text: 'Calmeria démarrera avec votre PC. Modifiable dans Réglages → Démarrage.', action: 'Compris' },
      { lang: 'en-GB', text: 'Calmeria will start with your PC. Change this in Settings → Startup.', action: 'Got it' },
      { lang: 'de', text: 'Calmeria will start with your PC. Change this in Settings → Startup.', action: 'Got it' },
    ])('page language "$lang"', async ({ lang, text, action }) => {
      document.documentElement.lang = lang;
      host = installFakeHost();
      renderBridge();
      await settle();
      act(() => {
        host!.emit('autostart:first-enable-toast');
      });
      await showNotices();
      expect(screen.getByText(text)).toBeInTheDocument();
      expect(screen.getByRole('button', { name: action })).toBeInTheDocument();

      // Shown for 8 s.
      await act(async () => {
        await vi.advanceTimersByTimeAsync(7000);
      });
      expect(screen.queryByText(text)).toBeInTheDocument();
      await act(async () => {
        await vi.advanceTimersByTimeAsync(1500);
      });
      await act(async () => {
        await vi.advanceTimersByTimeAsync(1000);
      });
      expect(screen.queryByText(text)).not.toBeInTheDocument();
    });

    it('is English when the page has no language at all', async () => {
      document.documentElement.lang = '';
      vi.spyOn(navigator, 'language', 'get').mockReturnValue('');
      host = installFakeHost();
      renderBridge();
      await settle();
      act(() => {
        host!.emit('autostart:first-enable-toast');
      });
      await showNotices();
      expect(screen.getByText('Calmeria will start with your PC. Change this in Settings → Startup.')).toBeInTheDocument();
    });
  });
});
