/**
 * Every standard notice (toast) of the application, with its kind, French text, duration and action, and
 * the one way to raise a notice of one's own. Notices appear in the single notice area (`ui/NoticeArea`).
 */
import { toast, type ExternalToast } from 'sonner';

export type NoticeKind = 'success' | 'info' | 'warning' | 'error';

export interface NoticeAction {
  label: string;
  onClick: () => void;
}

export interface NoticeOptions {
  /** Milliseconds; without one the area's default applies. */
  duration?: number;
  action?: NoticeAction;
  /** Called when the user closes the notice. */
  onDismiss?: () => void;
  /** Called when the notice goes away by itself. */
  onAutoClose?: () => void;
}

/** Duration of notices that do not give their own (milliseconds). */
export const DEFAULT_NOTICE_DURATION = 4000;

/** Settings of the notice area: bottom centre, 100 px up, rich colours, close buttons, expanded, 3 visible. */
export const NOTICE_AREA = Object.freeze({
  position: 'bottom-center',
  offset: 100,
  richColors: true,
  closeButton: true,
  expand: true,
  visibleToasts: 3,
  duration: DEFAULT_NOTICE_DURATION,
  containerAriaLabel: 'Notifications',
  toastOptions: Object.freeze({ closeButtonAriaLabel: 'Fermer la notification' }),
} as const);

/** Raises a notice of any kind with a text of the caller's own. */
export function notify(kind: NoticeKind, text: string, options: NoticeOptions = {}): void {
  const data: ExternalToast = {};
  if (options.duration !== undefined) data.duration = options.duration;
  if (options.action) {
    const { label, onClick } = options.action;
    data.action = { label, onClick: () => onClick() };
  }
  if (options.onDismiss) data.onDismiss = () => options.onDismiss?.();
  if (options.onAutoClose) data.onAutoClose = () => options.onAutoClose?.();
  toast[kind](text, data);
}

const quoted = (text: string) => `"${text}"`;

// The undo handed to the last `trackBanned` notice. Its "Annuler" and `saveError`'s "Réessayer" call it.
let lastBanUndo: (() => void) | null = null;

function runLastBanUndo(): void {
  lastBanUndo?.();
}

export const NOTICES = {
  trackLiked: () => notify('success', 'Track ajoutée à vos favoris ❤️', { duration: 2000 }),
  trackUnliked: () => notify('success', 'Retirée des favoris', { duration: 2000 }),
  trackBanned: (title: string, undo: () => void) => {
    lastBanUndo = undo;
    notify('success', `${quoted(title)} bannie. Plus jamais jouée.`, {
      duration: 5000,
      action: { label: 'Annuler', onClick: runLastBanUndo },
    });
  },
  trackUnbanned: () => notify('success', 'Track débannie', { duration: 2000 }),
  trackAddedToQueue: (title: string) => notify('success', `${quoted(title)} ajoutée à la file`, { duration: 2000 }),
  trackPlayedNext: (title: string) => notify('success', `${quoted(title)} jouée juste après`, { duration: 2000 }),
  queueRemoved: () => notify('success', 'Track retirée de la file', { duration: 2000 }),
  queueCleared: () => notify('success', 'File de lecture vidée', { duration: 2000 }),
  playlistCreated: (name: string) => notify('success', `Playlist ${quoted(name)} créée`),
  playlistSaved: () => notify('success', 'Playlist sauvegardée'),
  playlistDeleted: () => notify('success', 'Playlist supprimée'),
  playlistRenamed: () => notify('success', 'Playlist renommée'),
  playlistLiked: (name: string, undo?: (() => void) | null) =>
    notify('success', `${quoted(name)} ajoutée à votre bibliothèque`, {
      duration: 6000,
      ...(undo ? { action: { label: 'Annuler', onClick: undo } } : {}),
    }),
  playlistUnliked: (name: string) => notify('info', `${quoted(name)} retirée de votre bibliothèque`),
  playlistFollowed: (name: string) => notify('success', `${quoted(name)} ajoutée à votre bibliothèque`, { duration: 3000 }),
  playlistDuplicated: (name: string) => notify('success', `${quoted(name)} dupliquée dans votre bibliothèque`, { duration: 3000 }),
  historyCleared: () => notify('success', 'Historique effacé'),
  settingsReset: () => notify('success', 'Paramètres réinitialisés'),
  certificateGenerated: () => notify('success', 'Certificat de conformité généré 📄'),
  onboardingComplete: () => notify('success', 'Configuration terminée ! Belle écoute 🎶', { duration: 3500 }),
  networkError: () => notify('error', 'Connexion perdue. Réessaye dans un instant.', { duration: 4000 }),
  audioError: (title?: string | null) =>
    notify('error', title ? `Impossible de lire ${quoted(title)}. On la skippe.` : 'Erreur audio.', { duration: 4000 }),
  audioBlocked: () => notify('error', "Touche l'écran pour autoriser l'audio (iOS).", { duration: 5000 }),
  playlistEmpty: () => notify('error', 'Aucune track dans cette playlist'),
  pinIncorrect: () => notify('error', 'Code PIN incorrect'),
  saveError: () => notify('error', 'Sauvegarde impossible. Réessaye.', { action: { label: 'Réessayer', onClick: runLastBanUndo } }),
  nowPlaying: (title: string) => notify('info', `En cours : ${title}`, { duration: 2000 }),
  cmdkHint: () => notify('info', 'Astuce : ⌘K pour rechercher partout', { duration: 4000 }),
  info: (text: string, options?: NoticeOptions) => notify('info', text, options),
  storageUnavailable: () =>
    notify('warning', 'Tes modifications ne peuvent pas être enregistrées sur cet ordinateur : elles seront perdues à la fermeture.', {
      duration: Infinity,
    }),
} as const;

export type NoticeName = keyof typeof NOTICES;
