/** The notice telling a first-time user that Calmeria now starts with the computer, in the page's language. */
export interface FirstEnableNotice {
  text: string;
  actionLabel: string;
}

export const FIRST_ENABLE_NOTICE_DURATION_MS = 8000;

const FRENCH: FirstEnableNotice = {
  text: 'Calmeria démarrera avec votre PC. Modifiable dans Réglages → Démarrage.',
  actionLabel: 'Compris',
};

const ENGLISH: FirstEnableNotice = {
  text: 'Calmeria will start with your PC. Change this in Settings → Startup.',
  actionLabel: 'Got it',
};

/** French when the language tag begins with "fr", English otherwise (also with no language at all). */
export function firstEnableNotice(language: string | null | undefined): FirstEnableNotice {
  return language?.toLowerCase().startsWith('fr') ? FRENCH : ENGLISH;
}

/** The page's language: the document's `lang`, else the browser's. */
export function pageLanguage(): string {
  return document.documentElement.lang || navigator.language || '';
}
