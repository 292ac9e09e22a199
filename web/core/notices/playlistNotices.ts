/**
 * The notices of the playlist page's bulk and track actions (the library membership notices are the
 * standard `playlistLiked` / `playlistUnliked` of `NOTICES`).
 */
import { notify } from './notices';

export const PLAYLIST_NOTICES = {
  tracksAddedToPlaylist: (count: number, playlistName: string) => notify('success', `${count} morceaux ajoutés à "${playlistName}"`),
  tracksAddedToQueueFront: (count: number) => notify('success', `${count} morceaux ajoutés en haut de la file`),
  linkCopied: () => notify('success', 'Lien copié dans le presse-papier'),
  trackAddedToQueue: () => notify('success', 'Ajoutée à la file'),
  trackAddedToPlaylist: (playlistName: string) => notify('success', `Ajoutée à "${playlistName}"`),
} as const;
