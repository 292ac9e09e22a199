/**
 * On an iPhone, iPad or iPod browser (not a home-screen display), suggests once, 2 s after start, adding
 * Calmeria to the home screen. Closing the notice or letting it time out stores that it was shown.
 */
import { useEffect } from 'react';
import { ONBOARDING_NOTICES } from '../../core/onboarding/onboardingNotices';
import { STORAGE_KEYS, readKey } from '../../core/storage/keys';
import { writeText } from '../../core/storage/storage';

const SHOW_AFTER_MS = 2000;

export function isIOSUserAgent(userAgent: string): boolean {
  return /iPhone|iPad|iPod/.test(userAgent);
}

function isStandaloneDisplay(): boolean {
  const standaloneQuery = typeof window.matchMedia === 'function' && window.matchMedia('(display-mode: standalone)').matches;
  return standaloneQuery || (navigator as Navigator & { standalone?: boolean }).standalone === true;
}

export function shouldOfferInstall(): boolean {
  return isIOSUserAgent(navigator.userAgent) && !isStandaloneDisplay() && !readKey('iosInstallPromptDismissed');
}

export function IOSInstallPrompt() {
  useEffect(() => {
    if (!shouldOfferInstall()) return;
    const timer = window.setTimeout(() => {
      ONBOARDING_NOTICES.iosInstallPrompt(() => writeText(STORAGE_KEYS.iosInstallPromptDismissed, '1', '[IOSInstallPrompt]'));
    }, SHOW_AFTER_MS);
    return () => window.clearTimeout(timer);
  }, []);
  return null;
}
