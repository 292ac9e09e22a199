// Every view is its own module, fetched the first time its route is opened.
import { lazy } from 'react';

export const LoginView = lazy(() => import('../auth/LoginView'));
export const AuthCallback = lazy(() => import('../auth/AuthCallback'));
export const ForgotPasswordView = lazy(() => import('../auth/ForgotPasswordView'));
export const PasswordRecoveryView = lazy(() => import('../auth/PasswordRecoveryView'));
export const AuthWelcomeView = lazy(() => import('../auth/AuthWelcomeView'));
export const FieldModeApp = lazy(() => import('../views/FieldModeApp'));
export const KioskView = lazy(() => import('../views/KioskView'));

export const HomeView = lazy(() => import('../views/HomeView'));
export const ExplorerView = lazy(() => import('../views/ExplorerView'));
export const BrowseView = lazy(() => import('../views/BrowseView'));
export const BrowsePlaylistsView = lazy(() => import('../views/BrowsePlaylistsView'));
export const PlaylistView = lazy(() => import('../views/PlaylistView'));
export const ScheduleView = lazy(() => import('../views/ScheduleView'));
export const LibraryView = lazy(() => import('../views/LibraryView'));
export const SettingsView = lazy(() => import('../views/SettingsView'));
export const EmployeeView = lazy(() => import('../views/EmployeeView'));
export const SAVChat = lazy(() => import('../views/SAVChat'));
export const ZonesView = lazy(() => import('../views/ZonesView'));
export const NotFoundView = lazy(() => import('./NotFoundView'));
