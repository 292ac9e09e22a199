import { act, render, renderHook, screen } from '@testing-library/react';
import type { ReactNode } from 'react';
import { SettingsProvider, useSettingsContext } from './SettingsProvider';
import { DEFAULT_SETTINGS } from './settings';
import { setUsageEventSink } from '../usage/recorder';
import { setAIDisclosureSender } from './aiDisclosure';

const wrapper = ({ children }: { children: ReactNode }) => <SettingsProvider>{children}</SettingsProvider>;

function stubSystemScheme(prefersLight: boolean) {
  const listeners = new Set<() => void>();
  const query = {
    matches: prefersLight,
    addEventListener: (_: string, fn: () => void) => listeners.add(fn),
    removeEventListener: (_: string, fn: () => void) => listeners.delete(fn),
  };
  vi.stubGlobal('matchMedia', () => query);
  return {
    change(next: boolean) {
      query.matches = next;
      listeners.forEach((fn) => fn());
    },
  };
}

afterEach(() => {
  vi.unstubAllGlobals();
  setAIDisclosureSender(null);
  document.documentElement.removeAttribute('data-theme');
  document.documentElement.removeAttribute('style');
});

describe('SettingsProvider', () => {
  it('fails outside its provider with a message naming both', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    expect(() => renderHook(() => useSettingsContext())).toThrow('useSettingsContext must be inside SettingsProvider');
  });

  it('stores the whole record on update and merges one level deep', () => {
    const { result } = renderHook(() => useSettingsContext(), { wrapper });
    act(() => result.current.updateSettings({ theme: 'light' }));
    act(() => result.current.updateSettings({ crossfadeDuration: 8 }));
    const expected = { ...DEFAULT_SETTINGS, theme: 'light', crossfadeDuration: 8 };
    expect(result.current.settings).toEqual(expected);
    expect(JSON.parse(localStorage.getItem('calmeria:settings')!)).toEqual(expected);
  });

  it('records business_changed before storing a new business type, and only then', () => {
    const events: [string, unknown][] = [];
    const stop = setUsageEventSink((name, props) => {
      events.push([name, props]);
      expect(localStorage.getItem('calmeria:settings')).toBeNull(); // recorded first
    });
    const { result } = renderHook(() => useSettingsContext(), { wrapper });
    act(() => result.current.updateSettings({ business: { name: 'Le Zinc', type: 'bar', address: '' } }));
    stop();
    act(() => result.current.updateSettings({ business: { name: 'Le Zinc 2', type: 'bar', address: '' } }));
    expect(events).toEqual([['business_changed', { from: 'restaurant', to: 'bar' }]]);
    expect(result.current.settings.business.name).toBe('Le Zinc 2');
  });

  it('resets to the defaults and stores them', () => {
    localStorage.setItem('calmeria:settings', '{"theme":"light","crossfadeDuration":0}');
    const { result } = renderHook(() => useSettingsContext(), { wrapper });
    expect(result.current.settings.crossfadeDuration).toBe(0);
    act(() => result.current.resetSettings());
    expect(result.current.settings).toEqual(DEFAULT_SETTINGS);
    expect(JSON.parse(localStorage.getItem('calmeria:settings')!)).toEqual(DEFAULT_SETTINGS);
  });

  it('sets data-theme from the setting and follows the system in auto', () => {
    const system = stubSystemScheme(true);
    const { result } = renderHook(() => useSettingsContext(), { wrapper });
    expect(document.documentElement.getAttribute('data-theme')).toBe('light');
    act(() => system.change(false));
    expect(document.documentElement.getAttribute('data-theme')).toBe('dark');
    act(() => result.current.updateSettings({ theme: 'light' }));
    act(() => system.change(false));
    expect(document.documentElement.getAttribute('data-theme')).toBe('light');
  });

  it('writes the accent variables', () => {
    localStorage.setItem('calmeria:settings', '{"accentColor":"#ffffff"}');
    const { result } = renderHook(() => useSettingsContext(), { wrapper });
    const style = document.documentElement.style;
    expect([
      style.getPropertyValue('--accent'),
      style.getPropertyValue('--accent-hover'),
      style.getPropertyValue('--accent-light'),
    ]).toEqual(['#ffffff', '#e1e1e1', '#ffffff']);
    act(() => result.current.updateSettings({ accentColor: '' }));
    expect(style.getPropertyValue('--accent')).toBe('#e8a87c');
  });

  it('shows the onboarding exactly when no onboarding record exists', () => {
    const first = renderHook(() => useSettingsContext(), { wrapper });
    expect(first.result.current.showOnboarding).toBe(true);
    expect(first.result.current.userPrefs).toBeNull();
    first.unmount();
    localStorage.setItem('calmeria:onboarded', '{"businessType":"spa","moods":["chill"],"completedAt":5}');
    const second = renderHook(() => useSettingsContext(), { wrapper });
    expect(second.result.current.showOnboarding).toBe(false);
    expect(second.result.current.userPrefs).toEqual({ businessType: 'spa', moods: ['chill'], completedAt: 5 });
  });

  it('acknowledges the AI notice locally, tells the service, and survives a service failure', async () => {
    const warning = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const sent: unknown[] = [];
    setAIDisclosureSender(async (input) => {
      sent.push(input);
      throw new Error('offline');
    });
    const { result } = renderHook(() => useSettingsContext(), { wrapper });
    expect(result.current.hasAcknowledgedAIDisclosure).toBe(false);
    await act(async () => result.current.acknowledgeAIDisclosure());
    expect(result.current.hasAcknowledgedAIDisclosure).toBe(true);
    expect(localStorage.getItem('calmeria:ai-disclosure-acknowledged-v1')).toBe('true');
    expect(sent).toEqual([{ disclosureType: 'ai_first_launch' }]);
    expect(warning).toHaveBeenCalledWith('[ai-disclosure] DB persist failed (best-effort):', expect.any(Error));
    act(() => result.current.relaunchAIDisclosure());
    expect(result.current.hasAcknowledgedAIDisclosure).toBe(false);
    expect(localStorage.getItem('calmeria:ai-disclosure-acknowledged-v1')).toBeNull();
  });

  it('keeps the change in memory when the storage refuses the write', () => {
    render(
      <SettingsProvider>
        <Probe />
      </SettingsProvider>,
    );
    vi.spyOn(console, 'error').mockImplementation(() => {});
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    act(() => screen.getByRole('button', { name: 'Thème sombre' }).click());
    expect(screen.getByText('dark')).toBeInTheDocument();
  });
});

function Probe() {
  const { settings, updateSettings } = useSettingsContext();
  return (
    <>
      <span>{settings.theme}</span>
      <button onClick={() => updateSettings({ theme: 'dark' })}>Thème sombre</button>
    </>
  );
}
