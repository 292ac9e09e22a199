// The support chat's own texts: the greeting, the age of a conversation, titles and the answers written
// on the device when the assistant cannot answer.
import { CONFIG } from '../../core/config';
import type { HelpArticle } from './helpArticles';

export const ASSISTANT_NAME = 'Calo';
export const NEW_CONVERSATION_TITLE = 'Nouvelle conversation';

/**
 * The name in "Bonjour {name} 👋": the first word of the e-mail's local part with its first letter in upper
 * case, "vous" for the guest, an empty address or a local part with no letters.
 */
export function greetingName(email: string | null | undefined, guestEmail: string = CONFIG.guestEmail): string {
  if (!email || email === guestEmail) return 'vous';
  const local = email.split('@')[0] ?? '';
  const first =
    local
      .replace(/[._\-\d]+/g, ' ')
      .trim()
      .split(/\s+/)[0] ?? '';
  return first ? first.charAt(0).toUpperCase() + first.slice(1) : 'vous';
}

const MINUTE = 60_000;
const HOUR = 60 * MINUTE;
const DAY = 24 * HOUR;

/** "à l'instant", "{n} min", "{n} h", "{n} j", then the French date. */
export function timeSince(updatedAt: number, now: number = Date.now()): string {
  const elapsed = Math.max(0, now - updatedAt);
  if (elapsed < MINUTE) return "à l'instant";
  if (elapsed < HOUR) return `${Math.floor(elapsed / MINUTE)} min`;
  if (elapsed < DAY) return `${Math.floor(elapsed / HOUR)} h`;
  if (elapsed < 7 * DAY) return `${Math.floor(elapsed / DAY)} j`;
  return new Date(updatedAt).toLocaleDateString('fr-FR');
}

/** The first five words of a first message, joined with single spaces. */
export function titleFromMessage(text: string): string {
  return text.trim().split(/\s+/).slice(0, 5).join(' ');
}

/** "{n} article", with an "s" above one (the widget's rule). */
export function articleCount(count: number): string {
  return `${count} article${count > 1 ? 's' : ''}`;
}

/** "{n} article", with an "s" unless exactly one (the support page's rule). */
export function articleCountOnPage(count: number): string {
  return `${count} article${count === 1 ? '' : 's'}`;
}

/** The widget's answer when the assistant failed, pointing at the articles found for the question. */
export function fallbackAnswer(found: readonly Pick<HelpArticle, 'title'>[], supportEmail: string = CONFIG.supportEmail): string {
  if (found.length === 0) {
    return `Je rencontre une difficulté technique. Vous pouvez nous écrire à ${supportEmail} et nous vous répondrons sous 4h en jours ouvrés.`;
  }
  return [
    "Je rencontre une difficulté technique. Voici ce que j'ai trouvé sur ce sujet :",
    '',
    ...found.map((article) => `• ${article.title}`),
    '',
    `Vous pouvez aussi nous écrire à ${supportEmail}.`,
  ].join('\n');
}

/** The widget's answer when this build has no assistant to ask: it says so, then points at the articles. */
export function offlineAnswer(found: readonly Pick<HelpArticle, 'title'>[], supportEmail: string = CONFIG.supportEmail): string {
  const intro = "L'assistant Calo a besoin d'une connexion au service Calmeria, qui n'est pas configurée ici.";
  if (found.length === 0) {
    return `${intro} Parcourez l'onglet Aide, ou écrivez-nous à ${supportEmail} : nous vous répondrons sous 4h en jours ouvrés.`;
  }
  return [
    intro,
    'Ces articles devraient vous aider :',
    '',
    ...found.map((article) => `• ${article.title}`),
    '',
    `Vous pouvez aussi nous écrire à ${supportEmail}.`,
  ].join('\n');
}

/** The line the widget shows while the assistant cannot be reached at all. */
export const ASSISTANT_OFFLINE_NOTE =
  "L'assistant Calo a besoin d'une connexion au service Calmeria. En attendant, les articles d'aide répondent aux questions courantes.";

/** The support page's answers. */
export const PAGE_ACKNOWLEDGEMENT = 'Merci pour votre message. Notre équipe vous répondra dans les meilleurs délais.\n— Calo · Calmeria';

export function pageErrorAnswer(supportEmail: string = CONFIG.supportEmail): string {
  return `Une erreur est survenue. Veuillez réessayer ou écrire à ${supportEmail}.`;
}
