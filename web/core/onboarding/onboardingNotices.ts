/**
 * The notices of the first start, with their own texts (the shared catalogue keeps the standard ones).
 */
import { notify } from '../notices/notices';

export const ONBOARDING_NOTICES = {
  preferencesSyncPending: () => notify('error', 'Préférences sauvegardées localement. Synchronisation serveur en attente.'),
  identitySyncPending: () => notify('error', 'Identité sauvegardée localement. Synchronisation serveur en attente.'),
  identityStepRequired: () =>
    notify('error', 'Veuillez compléter l’étape identité pour générer votre certificat de diffusion.', { duration: 4000 }),
  /** `onClose` runs whether the user closes the notice or it goes away by itself. */
  iosInstallPrompt: (onClose: () => void) =>
    notify(
      'info',
      "Ajoutez Calmeria à votre écran d'accueil pour une meilleure expérience — appuyez sur Partager puis \"Sur l'écran d'accueil\".",
      { duration: 8000, onDismiss: onClose, onAutoClose: onClose },
    ),
};
