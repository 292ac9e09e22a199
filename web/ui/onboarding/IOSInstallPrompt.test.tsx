import { act, render } from '@testing-library/react';
import { ONBOARDING_NOTICES } from '../../core/onboarding/onboardingNotices';
import { IOSInstallPrompt, isIOSUserAgent } from './IOSInstallPrompt';

const IPHONE =
  'Mozilla/5.0 (iPhone; CPU iPhone OS 17_4 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.4 Mobile/15E148 Safari/604.1';

afterEach(() => vi.useRealTimers());

function renderOn(userAgent: string) {
  vi.spyOn(navigator, 'userAgent', 'get').mockReturnValue(userAgent);
  const shown = vi.spyOn(ONBOARDING_NOTICES, 'iosInstallPrompt').mockImplementation(() => {});
  vi.useFakeTimers();
  render(<IOSInstallPrompt />);
  return shown;
}

describe('IOSInstallPrompt', () => {
  it.each([
    [IPHONE, true],
    ['Mozilla/5.0 (iPad; CPU OS 16_0 like Mac OS X)', true],
    ['Mozilla/5.0 (iPod touch; CPU iPhone OS 12_0 like Mac OS X)', true],
    ['Mozilla/5.0 (Macintosh; Intel Mac OS X 14_0) AppleWebKit/605.1.15', false],
    ['Mozilla/5.0 (Linux; Android 14; Pixel 8)', false],
  ])('takes %j for an iOS browser: %s', (userAgent, ios) => {
    expect(isIOSUserAgent(userAgent)).toBe(ios);
  });

  it('suggests the home screen 2 s after start, and remembers once the notice has gone', async () => {
    const shown = renderOn(IPHONE);
    await act(() => vi.advanceTimersByTimeAsync(1900));
    expect(shown).not.toHaveBeenCalled();
    await act(() => vi.advanceTimersByTimeAsync(100));
    expect(shown).toHaveBeenCalledTimes(1);
    expect(localStorage.getItem('calmeria:ios-install-prompt-dismissed-v1')).toBeNull();
    shown.mock.calls[0][0]();
    expect(localStorage.getItem('calmeria:ios-install-prompt-dismissed-v1')).toBe('1');
  });

  it.each([
    ['once dismissed', IPHONE, true],
    ['on a desktop browser', 'Mozilla/5.0 (X11; Linux x86_64) Chrome/120', false],
  ])('stays quiet %s', async (_label, userAgent, dismissed) => {
    if (dismissed) localStorage.setItem('calmeria:ios-install-prompt-dismissed-v1', '1');
    const shown = renderOn(userAgent);
    await act(() => vi.advanceTimersByTimeAsync(5000));
    expect(shown).not.toHaveBeenCalled();
  });
});
