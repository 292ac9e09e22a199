/**
 * The library-reorganisation notice at the top of the main area, shown while the interface store's
 * `showMigrationBanner` is set (by the start-up migration). Once dismissed it stays away for 14 days, even
 * when the flag is set again.
 */
import { useEffect } from 'react';
import { useNavigate } from '../router';
import { STORAGE_KEYS, readKey } from '../../core/storage/keys';
import { writeText } from '../../core/storage/storage';
import { useUIStore } from '../../core/stores/uiStore';
import './migrationBanner.css';

/** How long a dismissed notice stays away: 336 hours. */
export const MIGRATION_BANNER_QUIET_MS = 336 * 60 * 60 * 1000;

const TAG = '[MigrationBanner]';

function dismissedRecently(now: number): boolean {
  const dismissedAt = readKey('migrationBannerDismissedAt');
  return dismissedAt !== null && now - dismissedAt < MIGRATION_BANNER_QUIET_MS;
}

export function MigrationBanner({ now = Date.now }: { now?: () => number }) {
  const show = useUIStore((state) => state.showMigrationBanner);
  const setShow = useUIStore((state) => state.setShowMigrationBanner);
  const navigate = useNavigate();
  const quiet = show && dismissedRecently(now());

  useEffect(() => {
    if (quiet) setShow(false);
  }, [quiet, setShow]);

  if (!show || quiet) return null;

  const dismiss = () => {
    writeText(STORAGE_KEYS.migrationBannerDismissedAt, String(now()), TAG);
    setShow(false);
  };

  return (
    <div className="migration-banner" role="status" aria-live="polite">
      <p className="migration-banner__text">Nous avons réorganisé votre bibliothèque. Découvrez les nouvelles playlists Calmeria.</p>
      <div className="migration-banner__actions">
        <button
          type="button"
          className="migration-banner__button migration-banner__button--primary"
          aria-label="En savoir plus sur la réorganisation"
          onClick={() => {
            navigate('/library');
            dismiss();
          }}
        >
          En savoir plus
        </button>
        <button type="button" className="migration-banner__button" aria-label="Fermer cette notification" onClick={dismiss}>
          Compris
        </button>
      </div>
    </div>
  );
}
