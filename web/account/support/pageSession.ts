// The support page's conversation id: made on first use, kept in local storage, replaced by the one the
// service gives back at the end of each answer.
import { makeLocalId } from '../../core/playlists/ids';
import { readKey, STORAGE_KEYS } from '../../core/storage/keys';
import { writeText } from '../../core/storage/storage';

const TAG = '[SAVChat]';

/** The stored id, or a new one (stored at once) when there is none. */
export function readPageSessionId(): string {
  const stored = readKey('savSessionId');
  if (stored) return stored;
  const created = makeLocalId('sav');
  writeText(STORAGE_KEYS.savSessionId, created, TAG);
  return created;
}

export function storePageSessionId(sessionId: string): void {
  writeText(STORAGE_KEYS.savSessionId, sessionId, TAG);
}
