/** Play and repeat modes, their French labels and their cycling order. */

export type PlayMode = 'sequential' | 'shuffle' | 'smart';
export type RepeatMode = 'off' | 'all' | 'one';

export const PLAY_MODE_LABELS: Readonly<Record<PlayMode, string>> = Object.freeze({
  sequential: "Lecture dans l'ordre",
  shuffle: 'Lecture aléatoire',
  smart: 'Lecture intelligente',
});

export const REPEAT_MODE_LABELS: Readonly<Record<RepeatMode, string>> = Object.freeze({
  off: 'Répétition désactivée',
  all: 'Répéter la playlist',
  one: 'Répéter cette piste',
});

const NEXT_MODE: Readonly<Record<PlayMode, PlayMode>> = { sequential: 'shuffle', shuffle: 'smart', smart: 'sequential' };
const NEXT_REPEAT: Readonly<Record<RepeatMode, RepeatMode>> = { off: 'all', all: 'one', one: 'off' };

export function nextPlayMode(mode: PlayMode): PlayMode {
  return NEXT_MODE[mode];
}

export function nextRepeatMode(mode: RepeatMode): RepeatMode {
  return NEXT_REPEAT[mode];
}
