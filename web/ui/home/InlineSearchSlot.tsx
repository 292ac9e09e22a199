/**
 * The place of the inline search bar at the top of the home page. The bar itself (recent searches, filter
 * chips, voice input) is built with the search; until it lands this slot stays empty. The home page hands
 * it the three choices it acts on.
 */
import type { UserPlaylist } from '../../core/playlists/userPlaylists';
import type { CuratedPlaylist, Track } from '../../core/tracks';

export interface InlineSearchChoices {
  onChooseTrack: (track: Track) => void;
  onChoosePlaylist: (playlist: CuratedPlaylist | UserPlaylist) => void;
  /** Receives the genre's id (`bossa-nova`). */
  onChooseGenre: (genre: string) => void;
}

export function InlineSearchSlot(_choices: InlineSearchChoices) {
  return null;
}
