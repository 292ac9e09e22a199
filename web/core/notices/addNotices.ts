/**
 * Confirmations of the "add to…" menus (player bar, track rows), beside the standard catalogue `NOTICES`:
 * their wording is the menus' own and short, since the track is the one already on screen.
 */
import { notify } from './notices';

export const ADD_NOTICES = {
  addedToQueue: () => notify('success', 'Ajoutée à la file'),
  addedToPlaylist: (name: string) => notify('success', `Ajoutée à "${name}"`),
} as const;
