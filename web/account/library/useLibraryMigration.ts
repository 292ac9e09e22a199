/**
 * Runs the start-up library migration (once per run, one window at a time) and, when its outcome asks for
 * it, shows the library-reorganisation notice through the interface store.
 */
import { useEffect } from 'react';
import { useUIStore } from '../../core/stores/uiStore';
import { startLibraryMigration } from './libraryMigration';

export function useLibraryMigration(): void {
  useEffect(() => {
    let mounted = true;
    void startLibraryMigration().then((outcome) => {
      if (mounted && outcome.requiresBanner) useUIStore.getState().setShowMigrationBanner(true);
    });
    return () => {
      mounted = false;
    };
  }, []);
}
