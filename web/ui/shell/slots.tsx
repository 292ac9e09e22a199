/**
 * The shell's places for what other parts of the application mount: the player bar, its overlays, the
 * support widget, the disclosure dialog, onboarding, the player tour and the install prompt. Each slot
 * already follows its display rules; the components that fill them arrive with their own features.
 */
import { useState, type ReactNode } from 'react';
import { useLocation } from '../router';
import { useAuth } from '../../account/auth/AuthProvider';
import { PlayerDecks } from '../../core/player/PlayerDecks';
import { useSettingsContext } from '../../core/settings/SettingsProvider';
import { useUIStore } from '../../core/stores/uiStore';
import { isAuthPath } from './navigation';

/**
 * Always mounted so that playback continues (it holds the two audio decks); not displayed on the sign-in
 * pages, the kiosk, the employee screen and field mode (field staff do not play the shop's music).
 */
export function PlayerHost({ children }: { children?: ReactNode }) {
  const { pathname } = useLocation();
  const hidden = isAuthPath(pathname) || pathname === '/kiosk' || pathname === '/employee' || pathname === '/field';
  return (
    <div className="player-host" data-testid="player-host" hidden={hidden}>
      <PlayerDecks />
      {children}
    </div>
  );
}

/** Mounted once its flag first becomes true, then kept so that its closing animation can play. */
function MountOnFirstOpen({ open, children }: { open: boolean; children: ReactNode }) {
  const [mounted, setMounted] = useState(open);
  if (open && !mounted) setMounted(true);
  return mounted ? <>{children}</> : null;
}

export interface OverlayParts {
  searchPalette?: ReactNode;
  fullscreenPlayer?: ReactNode;
  queueDrawer?: ReactNode;
}

/** Search palette (mounted at once), full-screen player and queue drawer; none on the sign-in pages. */
export function PlayerOverlays({ searchPalette, fullscreenPlayer, queueDrawer }: OverlayParts) {
  const { pathname } = useLocation();
  const isFullscreen = useUIStore((state) => state.isFullscreen);
  const isQueueOpen = useUIStore((state) => state.isQueueOpen);
  if (isAuthPath(pathname)) return null;
  return (
    <>
      {searchPalette}
      <MountOnFirstOpen open={isFullscreen}>{fullscreenPlayer}</MountOnFirstOpen>
      <MountOnFirstOpen open={isQueueOpen}>{queueDrawer}</MountOnFirstOpen>
    </>
  );
}

/** Full-window screens where the support widget stays out of sight (the support page has its own). */
const SUPPORT_WIDGET_HIDDEN_PATHS = ['/sav', '/field', '/employee', '/kiosk'];

export function isSupportWidgetHidden(pathname: string): boolean {
  return SUPPORT_WIDGET_HIDDEN_PATHS.some((path) => pathname === path || pathname.startsWith(`${path}/`));
}

/**
 * The support chat widget, for any user (the guest included) outside the sign-in pages. On the screens
 * above it stays mounted but hidden, so that an open conversation is still there on the way back.
 */
export function SupportWidgetSlot({ children }: { children?: ReactNode }) {
  const { user } = useAuth();
  const { pathname } = useLocation();
  if (!user || isAuthPath(pathname)) return null;
  return (
    <div className="support-widget-slot" data-testid="support-widget-slot" hidden={isSupportWidgetHidden(pathname)}>
      {children}
    </div>
  );
}

/** The AI disclosure dialog, while the disclosure is not acknowledged. */
export function DisclosureSlot({ children }: { children?: ReactNode }) {
  const { hasAcknowledgedAIDisclosure } = useSettingsContext();
  return hasAcknowledgedAIDisclosure ? null : <>{children}</>;
}

function useGuidanceAllowed(): boolean {
  const { pathname } = useLocation();
  const { hasAcknowledgedAIDisclosure } = useSettingsContext();
  return !pathname.startsWith('/login') && !pathname.startsWith('/auth') && hasAcknowledgedAIDisclosure;
}

/** Onboarding, once the disclosure is acknowledged and onboarding is due. */
export function OnboardingSlot({ children }: { children?: ReactNode }) {
  const allowed = useGuidanceAllowed();
  const { showOnboarding } = useSettingsContext();
  return allowed && showOnboarding ? <>{children}</> : null;
}

/** The player tour, under the same conditions of path and disclosure. */
export function TourSlot({ children }: { children?: ReactNode }) {
  return useGuidanceAllowed() ? <>{children}</> : null;
}

export function InstallPromptSlot({ children }: { children?: ReactNode }) {
  return <>{children}</>;
}
