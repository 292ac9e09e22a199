/**
 * The notices of the "add to…" actions: a whole playlist's tracks (playlist page) and a single track
 * (the shared add-to menu of the player bar and the track rows). Library membership uses the standard
 * `playlistLiked` / `playlistUnliked` of `NOTICES`.
 */
import { notify } from './notices';

export const PLAYLIST_NOTICES = {
  tracksAddedToPlaylist: (count: number, playlistName: string) => notify('success', `${count} morceaux ajoutés à "${playlistName}"`),
  tracksAddedToQueueFront: (count: number) => notify('success', `${count} morceaux ajoutés en haut de la file`),
  linkCopied: () => notify('success', 'Lien copié dans le presse-papier'),
  trackAddedToQueue: () => notify('success', 'Ajoutée à la file'),
  trackAddedToPlaylist: (playlistName: string) => notify('success', `Ajoutée à "${playlistName}"`),
} as const;
