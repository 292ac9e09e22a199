/**
 * The two spotlight tours: the player tour of the main screen (after the onboarding, on the home page in
 * the wide layout while a track is current) and the playlist tour of a curated playlist.
 */
import { useCallback, useState } from 'react';
import { useLocation } from '../router';
import { isPlayerTourNeeded, isPlaylistTourNeeded, markPlayerTourCompleted, markPlaylistTourCompleted } from '../../core/onboarding/flags';
import { useSettingsContext } from '../../core/settings/SettingsProvider';
import { usePlayerStore } from '../../core/stores/playerStore';
import { useUIStore } from '../../core/stores/uiStore';
import { DRAWER_QUERY, useMediaQuery } from '../components/useIsMobile';
import { LazySpotlightTour } from './LazySpotlightTour';
import type { TourStep } from './SpotlightTour';

export const PLAYER_TOUR_STEPS: readonly TourStep[] = Object.freeze([
  {
    target: '[data-tour="search-bar"]',
    title: 'Recherche',
    text: "Trouvez n'importe quelle ambiance en quelques mots.",
    placement: 'bottom',
  },
  { target: '[data-tour="sidebar-nav"]', title: 'Navigation', text: 'Accueil, Explorer, Bibliothèque — tout est là.', placement: 'right' },
  { target: '[data-tour="resume-listening"]', title: 'Reprise', text: 'Reprenez votre dernière session en un clic.', placement: 'top' },
  {
    target: '[data-tour="player-controls"]',
    title: 'Contrôles',
    text: 'Lecture, like, queue, plein écran — tout en bas.',
    placement: 'top',
  },
]);

export const PLAYLIST_TOUR_STEPS: readonly TourStep[] = Object.freeze([
  {
    target: '.playlist-header',
    title: 'Catalogue Calmeria',
    text: "Cette playlist fait partie du catalogue Calmeria. Elle n'apparaît pas dans Vos playlists tant que vous ne l'ajoutez pas.",
    placement: 'bottom',
  },
  {
    target: '[data-tour="playlist-add-cta"]',
    title: 'Ajouter à ma biblio',
    text: "Cliquez ici pour l'ajouter à votre bibliothèque.",
    placement: 'bottom',
  },
]);

const PLAYER_TOUR_WAIT_MS = 8000;
const PLAYLIST_TOUR_WAIT_MS = 5000;

/**
 * Starts when its key is absent and the onboarding was completed earlier or has just asked for it; the
 * condition is looked at again when the path, the request, the acknowledgement, the current track or the
 * layout changes. Never over an open onboarding.
 */
export function PlayerTour() {
  const { pathname } = useLocation();
  const { hasAcknowledgedAIDisclosure, userPrefs, showOnboarding } = useSettingsContext();
  // The sidebar's navigation is a target: the tour waits for the wide layout, where it is a column.
  const wide = !useMediaQuery(DRAWER_QUERY);
  const startPlayerTour = useUIStore((state) => state.startPlayerTour);
  const setStartPlayerTour = useUIStore((state) => state.setStartPlayerTour);
  const hasTrack = usePlayerStore((state) => state.currentTrack !== null);
  const [needed, setNeeded] = useState(isPlayerTourNeeded);
  const onboarded = userPrefs !== null;

  const onEnd = useCallback(() => {
    markPlayerTourCompleted();
    setNeeded(false);
    setStartPlayerTour(false);
  }, [setStartPlayerTour]);

  return (
    <LazySpotlightTour
      tour="player"
      steps={PLAYER_TOUR_STEPS}
      allowed={needed && (onboarded || startPlayerTour) && wide && !showOnboarding}
      attempt={`${pathname}|${startPlayerTour}|${hasAcknowledgedAIDisclosure}|${hasTrack}|${wide}`}
      waitMs={PLAYER_TOUR_WAIT_MS}
      withBack
      finishLabel="Terminer"
      onEnd={onEnd}
    />
  );
}

/** In the playlist view of a curated playlist, at most once per display of the view. */
export function PlaylistTour({ curated }: { curated: boolean }) {
  const { hasAcknowledgedAIDisclosure, showOnboarding } = useSettingsContext();
  const [needed, setNeeded] = useState(isPlaylistTourNeeded);
  const onEnd = useCallback(() => {
    markPlaylistTourCompleted();
    setNeeded(false);
  }, []);
  return (
    <LazySpotlightTour
      tour="playlist"
      steps={PLAYLIST_TOUR_STEPS}
      allowed={needed && curated && hasAcknowledgedAIDisclosure && !showOnboarding}
      attempt="view"
      waitMs={PLAYLIST_TOUR_WAIT_MS}
      withBack={false}
      finishLabel="Compris"
      onEnd={onEnd}
    />
  );
}
