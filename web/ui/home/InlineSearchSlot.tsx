/**
 * The place of the inline search bar at the top of the home page (recent searches, filter chips, voice
 * input). The home page hands it the three choices it acts on.
 */
import type { UserPlaylist } from '../../core/playlists/userPlaylists';
import type { CuratedPlaylist, Track } from '../../core/tracks';
import { InlineSearchBar } from '../search/InlineSearchBar';

export interface InlineSearchChoices {
  onChooseTrack: (track: Track) => void;
  onChoosePlaylist: (playlist: CuratedPlaylist | UserPlaylist) => void;
  /** Receives the genre's id (`bossa-nova`). */
  onChooseGenre: (genre: string) => void;
}

export function InlineSearchSlot(choices: InlineSearchChoices) {
  return <InlineSearchBar {...choices} />;
}
