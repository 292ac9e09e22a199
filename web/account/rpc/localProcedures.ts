/**
 * The procedures this computer answers itself when the build has no service: the generated playlists
 * (the library's catalogue with its pins, follow and duplicate, and the onboarding's made-for-you
 * playlists), made from the tracks the page can play. The RPC client consults this table only when no
 * service is configured; with a service, every call goes to it as before.
 */
import { useBusinessProfile } from '../../core/business/businessProfile';
import type { LocalGeneratedPlaylist } from '../../core/generatedPlaylists/assembleCatalogue';
import { assembleMadeForYou } from '../../core/generatedPlaylists/assembleMadeForYou';
import {
  findLocalGeneratedPlaylist,
  localCatalogue,
  pinnedGeneratedIds,
  setGeneratedPin,
} from '../../core/generatedPlaylists/localCatalogue';
import { nightOf } from '../../core/generatedPlaylists/selection';
import { generatingTracks } from '../../core/generatedPlaylists/trackSource';
import { addLikedPlaylist } from '../../core/playlists/likedPlaylists';
import { userPlaylistActions } from '../../core/playlists/userPlaylists';
import type { DefaultPlaylist, ProcedureInput, ProcedureOutput, ProcedurePath } from './rpcContract';

export type LocalProcedure<P extends ProcedurePath> = (input: ProcedureInput<P>) => ProcedureOutput<P> | Promise<ProcedureOutput<P>>;

/** Procedure path → its local answer. */
export type LocalProcedures = { readonly [P in ProcedurePath]?: LocalProcedure<P> };

export interface LocalProcedureOptions {
  /** The clock that decides the night; the default reads the computer's. */
  now?: () => Date;
}

/** The answer of a call this computer cannot answer: the same failure a caller of the service would get. */
export class LocalPlaylistNotFoundError extends Error {
  constructor(playlistId: string) {
    super(`Playlist introuvable : ${playlistId}`);
    this.name = 'LocalPlaylistNotFoundError';
  }
}

function listed(playlist: LocalGeneratedPlaylist, pins: ReadonlySet<string>): DefaultPlaylist & { trackIds: number[] } {
  const { trackIds, ...fields } = playlist;
  return { ...fields, trackIds: [...trackIds], ...(pins.has(playlist.id) ? { pinnedPosition: 1 } : {}) };
}

export function createLocalProcedures({ now = () => new Date() }: LocalProcedureOptions = {}): LocalProcedures {
  const find = (playlistId: string): LocalGeneratedPlaylist => {
    const playlist = findLocalGeneratedPlaylist(playlistId, now());
    if (!playlist) throw new LocalPlaylistNotFoundError(playlistId);
    return playlist;
  };
  return {
    'playlists.listDefaults': () => {
      const pins = pinnedGeneratedIds();
      return { playlists: localCatalogue(now()).map((playlist) => listed(playlist, pins)) };
    },
    'playlists.pinDefault': ({ playlistId, pinnedPosition }) => {
      find(playlistId);
      setGeneratedPin(playlistId, pinnedPosition !== null);
      return { ok: true };
    },
    'playlists.followDefault': ({ playlistId }) => {
      const playlist = find(playlistId);
      addLikedPlaylist(playlist.id, 'library-follow');
      return { name: playlist.name };
    },
    'playlists.duplicateDefault': ({ playlistId }) => {
      const playlist = find(playlistId);
      const copy = userPlaylistActions.create(playlist.name, playlist.trackIds);
      return { name: copy.name };
    },
    'playlists.generateMadeForYou': () => {
      const profile = useBusinessProfile.getState();
      return { playlists: assembleMadeForYou(generatingTracks(), profile, nightOf(now())) };
    },
  };
}

/** The table the application's client uses when no service is configured. */
export const LOCAL_PROCEDURES: LocalProcedures = createLocalProcedures();
