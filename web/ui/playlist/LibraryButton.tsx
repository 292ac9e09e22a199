// Adds a curated playlist to the shop's library, or takes it out (with a notice, and an undo on adding).
import { Check, Plus } from 'lucide-react';
import { useLikedPlaylists } from '../../core/playlists/likedPlaylists';
import { toggleLibraryMembership } from './playlistActions';

export function LibraryButton({ playlist }: { playlist: { id: string; name: string } }) {
  const { isLiked } = useLikedPlaylists();
  const liked = isLiked(playlist.id);
  return (
    <button
      type="button"
      className={liked ? 'library-button is-liked' : 'library-button'}
      data-tour="playlist-add-cta"
      aria-pressed={liked}
      aria-label={liked ? `Retirer ${playlist.name} de votre bibliothèque` : `Ajouter ${playlist.name} à votre bibliothèque`}
      onClick={() => toggleLibraryMembership(playlist, liked)}
    >
      {liked ? <Check size={18} aria-hidden="true" /> : <Plus size={18} aria-hidden="true" />}
      <span>{liked ? 'Ajoutée' : 'Ajouter à ma bibliothèque'}</span>
    </button>
  );
}
