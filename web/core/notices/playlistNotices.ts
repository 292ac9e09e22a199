/**
 * The notices of the playlist page's bulk actions (library membership uses the standard `playlistLiked` /
 * `playlistUnliked` of `NOTICES`; a single track's additions use `ADD_NOTICES`).
 */
import { notify } from './notices';

export const PLAYLIST_NOTICES = {
  tracksAddedToPlaylist: (count: number, playlistName: string) => notify('success', `${count} morceaux ajoutés à "${playlistName}"`),
  tracksAddedToQueueFront: (count: number) => notify('success', `${count} morceaux ajoutés en haut de la file`),
  linkCopied: () => notify('success', 'Lien copié dans le presse-papier'),
} as const;
