/**
 * The frame of every signed-in page: skip link, the header of narrow layouts, the sidebar (a column on
 * wide screens, a drawer below), the main area with the migration notice and the routed view, and the
 * bottom tabs on phones.
 */
import { Suspense } from 'react';
import { Menu, X } from 'lucide-react';
import { Route, Routes } from '../router';
import { useUIStore } from '../../core/stores/uiStore';
import { BottomTabs } from './BottomTabs';
import { MigrationBanner } from './MigrationBanner';
import { RouteSkeleton } from '../components/RouteSkeleton';
import { Sidebar, Wordmark } from './Sidebar';
import { useIsMobile } from '../components/useIsMobile';
import * as Views from './views';

export function AppLayout() {
  const isMobile = useIsMobile();
  const sidebarOpen = useUIStore((state) => state.sidebarOpen);
  const toggleSidebar = useUIStore((state) => state.toggleSidebar);
  const closeSidebar = useUIStore((state) => state.closeSidebar);

  return (
    <div className={isMobile ? 'app is-mobile-refonte' : 'app'}>
      <a className="skip-link" href="#main">
        Aller au contenu principal
      </a>
      {isMobile ? null : (
        <header className="mobile-header">
          <button
            type="button"
            className="icon-button mobile-header__toggle"
            aria-label={sidebarOpen ? 'Fermer la navigation' : 'Ouvrir la navigation'}
            aria-expanded={sidebarOpen}
            onClick={toggleSidebar}
          >
            {sidebarOpen ? <X size={22} aria-hidden="true" /> : <Menu size={22} aria-hidden="true" />}
          </button>
          <Wordmark />
        </header>
      )}
      {sidebarOpen ? <div className="sidebar-overlay" onClick={closeSidebar} /> : null}
      <div className={sidebarOpen ? 'sidebar-wrapper open' : 'sidebar-wrapper'}>
        <Sidebar />
      </div>
      <main id="main" className="main-content" tabIndex={-1}>
        <MigrationBanner />
        <Suspense fallback={<RouteSkeleton />}>
          <Routes>
            <Route index element={<Views.HomeView />} />
            <Route path="explorer" element={<Views.ExplorerView />} />
            <Route path="browse" element={<Views.BrowseView />} />
            <Route path="playlists" element={<Views.BrowsePlaylistsView />} />
            <Route path="playlist/:id" element={<Views.PlaylistView />} />
            <Route path="schedule" element={<Views.ScheduleView />} />
            <Route path="library" element={<Views.LibraryView />} />
            <Route path="library/:tab" element={<Views.LibraryView />} />
            <Route path="settings" element={<Views.SettingsView />} />
            <Route path="sav" element={<Views.SAVChat />} />
            <Route path="zones" element={<Views.ZonesView />} />
            <Route path="*" element={<Views.NotFoundView />} />
          </Routes>
        </Suspense>
      </main>
      {isMobile ? <BottomTabs /> : null}
    </div>
  );
}
