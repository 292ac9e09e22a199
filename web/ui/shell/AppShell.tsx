/**
 * The shell root. Start-up effects: the like synchronisation, the pending identity upload, then the library
 * migration. Then the announcer, shortcuts, the schedule runner, the routes, the always-mounted player host,
 * the overlays and the other slots, and the notice area — in that order.
 */
import { lazy, Suspense, useEffect } from 'react';
import { Route, Routes, useLocation, useNavigate, useSearchParams } from '../router';
import { useLibraryMigration } from '../../account/library/useLibraryMigration';
import { useLikeSync } from '../../account/library/useLikeSync';
import { usePendingIdentityUpload } from '../../account/onboarding/usePendingIdentityUpload';
import { ComposedCatalogueHost } from '../../core/composed/ComposedCatalogueHost';
import { ScheduleRunnerHost } from '../../core/schedule/ScheduleRunnerHost';
import { useSettingsContext } from '../../core/settings/SettingsProvider';
import { NoticeArea } from '../NoticeArea';
import { IOSInstallPrompt } from '../onboarding/IOSInstallPrompt';
import { PlayerTour } from '../onboarding/tours';
import { Player } from '../player/Player';
import { AppLayout } from './AppLayout';
import { GlobalShortcuts } from './GlobalShortcuts';
import { ProtectedRoute } from './ProtectedRoute';
import { SearchPalette } from '../search/SearchPalette';
import { SupportWidgetLauncher } from '../support/SupportWidgetLauncher';
import { QueueDrawerOverlay } from './queueOverlay';
import { RouteSkeleton } from '../components/RouteSkeleton';
import { DisclosureSlot, InstallPromptSlot, OnboardingSlot, PlayerHost, PlayerOverlays, SupportWidgetSlot, TourSlot } from './slots';
import { TrackAnnouncer } from './TrackAnnouncer';
import * as Views from './views';

/** The full-screen player, fetched the first time it opens. */
const NowPlaying = lazy(() => import('../nowPlaying/NowPlayingMount'));

/** The AI disclosure, fetched only while it is not acknowledged. */
const AIDisclosureModal = lazy(() => import('../onboarding/AIDisclosureModal').then((module) => ({ default: module.AIDisclosureModal })));

/** The onboarding, fetched only when a shop needs it. */
const Onboarding = lazy(() => import('../onboarding/Onboarding').then((module) => ({ default: module.Onboarding })));

/** A `?role=field` link opens field mode. */
function useFieldRoleRedirect(): void {
  const [params] = useSearchParams();
  const { pathname } = useLocation();
  const navigate = useNavigate();
  const role = params.get('role');
  useEffect(() => {
    if (role === 'field' && pathname !== '/field') navigate('/field', { replace: true });
  }, [role, pathname, navigate]);
}

function ThemedNoticeArea() {
  const { settings } = useSettingsContext();
  return <NoticeArea theme={settings.theme === 'auto' ? 'system' : settings.theme} />;
}

export function AppShell() {
  useLikeSync();
  usePendingIdentityUpload();
  useFieldRoleRedirect();
  useLibraryMigration();
  return (
    <>
      <TrackAnnouncer />
      <GlobalShortcuts />
      <ComposedCatalogueHost />
      <ScheduleRunnerHost />
      <Suspense fallback={<RouteSkeleton />}>
        <Routes>
          <Route path="/login" element={<Views.LoginView />} />
          <Route path="/auth/callback" element={<Views.AuthCallback />} />
          <Route path="/auth/forgot-password" element={<Views.ForgotPasswordView />} />
          <Route path="/auth/set-password" element={<Views.PasswordRecoveryView mode="set" />} />
          <Route path="/auth/reset-password" element={<Views.PasswordRecoveryView mode="reset" />} />
          <Route path="/auth/welcome" element={<Views.AuthWelcomeView />} />
          <Route path="/field" element={<Views.FieldModeApp />} />
          <Route path="/kiosk" element={<Views.KioskView />} />
          <Route
            path="/employee"
            element={
              <ProtectedRoute>
                <Views.EmployeeView />
              </ProtectedRoute>
            }
          />
          <Route
            path="/*"
            element={
              <ProtectedRoute>
                <AppLayout />
              </ProtectedRoute>
            }
          />
        </Routes>
      </Suspense>
      <PlayerHost>
        <Player />
      </PlayerHost>
      <PlayerOverlays
        searchPalette={<SearchPalette />}
        fullscreenPlayer={
          <Suspense fallback={null}>
            <NowPlaying />
          </Suspense>
        }
        queueDrawer={<QueueDrawerOverlay />}
      />
      <SupportWidgetSlot>
        <SupportWidgetLauncher />
      </SupportWidgetSlot>
      <DisclosureSlot>
        <Suspense fallback={null}>
          <AIDisclosureModal />
        </Suspense>
      </DisclosureSlot>
      <OnboardingSlot>
        <Suspense fallback={null}>
          <Onboarding />
        </Suspense>
      </OnboardingSlot>
      <TourSlot>
        <PlayerTour />
      </TourSlot>
      <ThemedNoticeArea />
      <InstallPromptSlot>
        <IOSInstallPrompt />
      </InstallPromptSlot>
    </>
  );
}
