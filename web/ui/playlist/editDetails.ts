// Which details of a user playlist the edit dialog changed, and the patch that stores them.
import type { UserPlaylistPatch } from '../../core/playlists/userPlaylists';

export interface PlaylistDetails {
  name: string;
  description?: string | null;
  cover?: string | null;
}

export type DetailField = 'name' | 'description' | 'cover';

/**
 * Only the changed fields: the trimmed name when it is not blank and differs; the description when it
 * differs (absent counts as empty); the photo when it differs (null removes it).
 */
export function changedDetails(stored: PlaylistDetails, draft: PlaylistDetails): { patch: UserPlaylistPatch; fields: DetailField[] } {
  const patch: UserPlaylistPatch = {};
  const fields: DetailField[] = [];
  const name = draft.name.trim();
  if (name && name !== stored.name) {
    patch.name = name;
    fields.push('name');
  }
  const description = draft.description ?? '';
  if (description !== (stored.description ?? '')) {
    patch.description = description;
    fields.push('description');
  }
  const cover = draft.cover ?? null;
  if (cover !== (stored.cover ?? null)) {
    patch.cover = cover;
    fields.push('cover');
  }
  return { patch, fields };
}
