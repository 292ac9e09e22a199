/**
 * The interface store: which panels are open and which playlist was opened last. Only `currentPlaylist`
 * is persisted (`calmeria:ui`); every change is posted to the other windows over the broadcast channel
 * "calmeria:ui" (see `startUIStoreSync`).
 */
import { create } from 'zustand';
import { persist } from 'zustand/middleware';
import type { CuratedPlaylist, Track } from '../tracks';
import { envelopePersistOptions } from '../storage/envelope';
import { STORAGE_KEYS } from '../storage/keys';
import { syncStoreOverBroadcast } from '../storage/broadcast';
import { isPlainObject } from '../storage/values';

/**
 * The playlist record last opened, as the opening view handed it over: a curated playlist (possibly with
 * generated `dynamicTracks`) or a playlist listing. Always carries a text `id` and a `name`.
 */
export type OpenedPlaylist =
  (CuratedPlaylist & { dynamicTracks?: readonly Track[] }) | { id: string; name: string; [field: string]: unknown };

export interface UIFields {
  sidebarOpen: boolean;
  searchOpen: boolean;
  isFullscreen: boolean;
  isQueueOpen: boolean;
  currentPlaylist: OpenedPlaylist | null;
  showMigrationBanner: boolean;
  startPlayerTour: boolean;
}

export interface UIActions {
  setSidebarOpen: (open: boolean) => void;
  toggleSidebar: () => void;
  closeSidebar: () => void;
  setSearchOpen: (open: boolean) => void;
  openSearch: () => void;
  closeSearch: () => void;
  setIsFullscreen: (fullscreen: boolean) => void;
  openFullscreen: () => void;
  closeFullscreen: () => void;
  setIsQueueOpen: (open: boolean) => void;
  openQueue: () => void;
  closeQueue: () => void;
  toggleQueue: () => void;
  setCurrentPlaylist: (playlist: OpenedPlaylist | null) => void;
  setShowMigrationBanner: (show: boolean) => void;
  setStartPlayerTour: (start: boolean) => void;
  resetUIStore: () => void;
}

export type UIState = UIFields & UIActions;

export const UI_DEFAULTS: Readonly<UIFields> = Object.freeze({
  sidebarOpen: false,
  searchOpen: false,
  isFullscreen: false,
  isQueueOpen: false,
  currentPlaylist: null,
  showMigrationBanner: false,
  startPlayerTour: false,
});

export const UI_CHANNEL = 'calmeria:ui';
const TAG = '[uiStore]';
const BOOLEAN_FIELDS = ['sidebarOpen', 'searchOpen', 'isFullscreen', 'isQueueOpen', 'showMigrationBanner', 'startPlayerTour'] as const;

export function isOpenedPlaylist(value: unknown): value is OpenedPlaylist {
  return isPlainObject(value) && typeof value.id === 'string' && value.id !== '' && typeof value.name === 'string';
}

/** The seven fields, as posted to and received from the other windows. */
export function pickUIFields(state: UIFields): UIFields {
  const { sidebarOpen, searchOpen, isFullscreen, isQueueOpen, currentPlaylist, showMigrationBanner, startPlayerTour } = state;
  return { sidebarOpen, searchOpen, isFullscreen, isQueueOpen, currentPlaylist, showMigrationBanner, startPlayerTour };
}

function isUIFields(data: unknown): data is UIFields {
  return (
    isPlainObject(data) &&
    BOOLEAN_FIELDS.every((field) => typeof data[field] === 'boolean') &&
    (data.currentPlaylist === null || isOpenedPlaylist(data.currentPlaylist))
  );
}

export const useUIStore = create<UIState>()(
  persist(
    (set) => ({
      ...UI_DEFAULTS,
      setSidebarOpen: (sidebarOpen) => set({ sidebarOpen }),
      toggleSidebar: () => set((s) => ({ sidebarOpen: !s.sidebarOpen })),
      closeSidebar: () => set({ sidebarOpen: false }),
      setSearchOpen: (searchOpen) => set({ searchOpen }),
      openSearch: () => set({ searchOpen: true }),
      closeSearch: () => set({ searchOpen: false }),
      setIsFullscreen: (isFullscreen) => set({ isFullscreen }),
      openFullscreen: () => set({ isFullscreen: true }),
      closeFullscreen: () => set({ isFullscreen: false }),
      setIsQueueOpen: (isQueueOpen) => set({ isQueueOpen }),
      openQueue: () => set({ isQueueOpen: true }),
      closeQueue: () => set({ isQueueOpen: false }),
      toggleQueue: () => set((s) => ({ isQueueOpen: !s.isQueueOpen })),
      setCurrentPlaylist: (currentPlaylist) => set({ currentPlaylist }),
      setShowMigrationBanner: (showMigrationBanner) => set({ showMigrationBanner }),
      setStartPlayerTour: (startPlayerTour) => set({ startPlayerTour }),
      resetUIStore: () => set({ ...UI_DEFAULTS }),
    }),
    envelopePersistOptions<UIState, Pick<UIFields, 'currentPlaylist'>>({
      key: STORAGE_KEYS.ui,
      tag: TAG,
      persistedDefaults: { currentPlaylist: null },
      partialize: (state) => ({ currentPlaylist: state.currentPlaylist }),
      restore: (state) => (isOpenedPlaylist(state.currentPlaylist) ? state : { ...state, currentPlaylist: null }),
    }),
  ),
);

/**
 * Shares every change of the interface store with the other windows of the application, and applies
 * theirs. Called once by the entry point; returns the function that stops it.
 */
export function startUIStoreSync(): () => void {
  return syncStoreOverBroadcast(useUIStore, { channel: UI_CHANNEL, select: pickUIFields, accept: isUIFields, tag: TAG });
}
