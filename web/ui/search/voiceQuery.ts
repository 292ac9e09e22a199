/**
 * Turns a spoken French request into a search query: "Joue de la musique jazz" becomes "jazz".
 */

/** Filler words and phrases, removed in this order from the start and then from the end of a transcript. */
export const VOICE_FILLER_PHRASES: readonly string[] = Object.freeze([
  'joue',
  'jouer',
  'lance',
  'lancer',
  'mets',
  'mettre',
  'de',
  'du',
  'de la',
  "d'",
  'la',
  'le',
  'les',
  'un',
  'une',
  'des',
  'et',
  "s'il te plaît",
  "s'il vous plaît",
  'maintenant',
  'musique',
  'chanson',
  'quelque chose',
  'genre',
  'style',
  'ambiance',
]);

function escapeForPattern(text: string): string {
  return text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
}

const LEADING = VOICE_FILLER_PHRASES.map((phrase) => new RegExp(`^(?:${escapeForPattern(phrase)}\\s+)+`, 'iu'));
const TRAILING = VOICE_FILLER_PHRASES.map((phrase) => new RegExp(`(?:\\s+${escapeForPattern(phrase)})+$`, 'iu'));

/** Lower-cased, trimmed, with the filler phrases taken off its start and then its end. */
export function cleanVoiceTranscript(transcript: string): string {
  let text = transcript.toLowerCase().trim();
  for (const pattern of LEADING) text = text.replace(pattern, '');
  for (const pattern of TRAILING) text = text.replace(pattern, '');
  return text.trim();
}
