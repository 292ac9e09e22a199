/**
 * Every local-storage key of the player application, with its form and the value a reader gets when the
 * key is absent or unreadable. Owners read through `readKey` (or the decoders here) so that a garbage
 * value can never break a start-up; they write with the helpers of `storage.ts`.
 */
import { parseJson, readText } from './storage';
import { isCount, isFiniteNumber, isPlainObject, parseCountText, type PlainObject } from './values';
import { decodeEnvelope, type Envelope } from './envelope';

export const STORAGE_KEYS = {
  ui: 'calmeria:ui',
  player: 'calmeria:player',
  business: 'calmeria:business',
  settings: 'calmeria:settings',
  history: 'calmeria:history',
  liked: 'calmeria:liked',
  banned: 'calmeria:banned',
  userPlaylists: 'calmeria:user-playlists',
  likedPlaylists: 'calmeria:liked-playlists',
  generatedCatalogue: 'calmeria:generated-catalogue',
  generatedPins: 'calmeria:generated-pins',
  onboarded: 'calmeria:onboarded',
  schedule: 'calmeria:schedule-v1',
  localZones: 'calmeria:local-zones',
  currentZoneId: 'calmeria:current-zone-id',
  eqPreset: 'calmeria:eq-preset',
  eqBands: 'calmeria:eq-bands',
  audioSinkId: 'calmeria:audio-sink-id',
  playerTourCompleted: 'calmeria:player-tour-completed-v1',
  playlistTourCompleted: 'calmeria:playlist-tour-completed-v1',
  aiDisclosureAcknowledged: 'calmeria:ai-disclosure-acknowledged-v1',
  iosInstallPromptDismissed: 'calmeria:ios-install-prompt-dismissed-v1',
  hintCreate: 'calmeria:hint-create',
  hintHeart: 'calmeria:hint-heart',
  recentSearches: 'calmeria:recent-searches',
  employeePinHash: 'calmeria:employee-pin-hash',
  employeeAttempts: 'calmeria:employee-attempts',
  employeeCooldownUntil: 'calmeria:employee-cooldown-until',
  deviceFingerprint: 'calmeria:device-fingerprint',
  identityPending: 'calmeria:identity-pending',
  migrationVersion: 'calmeria:migration-version',
  migrationBannerDismissedAt: 'calmeria:migration-banner-dismissed-at',
  savConversations: 'calmeria:sav-conversations',
  savSessionId: 'calmeria_sav_session_id',
  jwt: 'calmeria_jwt',
} as const;

export type StorageKeyName = keyof typeof STORAGE_KEYS;
export type StorageKey = (typeof STORAGE_KEYS)[StorageKeyName];

/** Limits of the bounded lists. */
export const HISTORY_LIMIT = 500;
export const RECENT_SEARCHES_LIMIT = 10;
export const SAV_CONVERSATIONS_LIMIT = 50;
export const EQ_BAND_COUNT = 10;

export interface HistoryEntry {
  trackId: number;
  playedAt: number;
}

export interface OnboardedRecord {
  businessType?: string;
  moods?: string[];
  completedAt?: number;
}

/** Turns the raw text of a key (or `null` when absent) into its value; never throws. */
export type Decoder<T> = (raw: string | null) => T;

// ---- decoders by form -------------------------------------------------------------------------

function jsonList(raw: string | null): unknown[] {
  const value = parseJson(raw);
  return Array.isArray(value) ? value : [];
}

/** A JSON list of non-negative integer ids, duplicates dropped, order kept. */
export const decodeIdList: Decoder<number[]> = (raw) => [...new Set(jsonList(raw).filter(isCount))];

/** A JSON list of non-empty texts, duplicates dropped, order kept. */
export const decodeTextList: Decoder<string[]> = (raw) => [
  ...new Set(jsonList(raw).filter((v): v is string => typeof v === 'string' && v !== '')),
];

/** A JSON list of records (their owners check each record's fields). */
export const decodeObjectList: Decoder<PlainObject[]> = (raw) => jsonList(raw).filter(isPlainObject);

/** A JSON record, or `null`. */
export const decodeObject: Decoder<PlainObject | null> = (raw) => {
  const value = parseJson(raw);
  return isPlainObject(value) ? value : null;
};

/** A plain text that is not empty, or `null`. */
export const decodeText: Decoder<string | null> = (raw) => (raw !== null && raw.trim() !== '' ? raw : null);

/** A time in milliseconds written as decimal text, or `null`. */
export const decodeTime: Decoder<number | null> = (raw) => parseCountText(raw);

/** A flag written as "true" or "1"; anything else is unset. */
export const decodeFlag: Decoder<boolean> = (raw) => raw === 'true' || raw === '1';

export const decodeHistory: Decoder<HistoryEntry[]> = (raw) => {
  const seen = new Set<number>();
  const entries: HistoryEntry[] = [];
  for (const item of jsonList(raw)) {
    if (!isPlainObject(item) || !isCount(item.trackId) || !isCount(item.playedAt)) continue;
    if (seen.has(item.trackId)) continue;
    seen.add(item.trackId);
    entries.push({ trackId: item.trackId, playedAt: item.playedAt });
    if (entries.length === HISTORY_LIMIT) break;
  }
  return entries;
};

export const decodeRecentSearches: Decoder<string[]> = (raw) => {
  const seen = new Set<string>();
  const result: string[] = [];
  for (const item of jsonList(raw)) {
    if (typeof item !== 'string' || item.trim() === '') continue;
    const folded = item.toLowerCase();
    if (seen.has(folded)) continue;
    seen.add(folded);
    result.push(item);
    if (result.length === RECENT_SEARCHES_LIMIT) break;
  }
  return result;
};

/** Ten finite gains in dB, or `null` (which means the `flat` preset). */
export const decodeEqBands: Decoder<number[] | null> = (raw) => {
  const value = parseJson(raw);
  return Array.isArray(value) && value.length === EQ_BAND_COUNT && value.every(isFiniteNumber) ? value : null;
};

export const decodeOnboarded: Decoder<OnboardedRecord | null> = (raw) => {
  const value = decodeObject(raw);
  if (!value) return null;
  const record: OnboardedRecord = {};
  if (typeof value.businessType === 'string') record.businessType = value.businessType;
  if (Array.isArray(value.moods)) record.moods = value.moods.filter((m): m is string => typeof m === 'string');
  if (isCount(value.completedAt)) record.completedAt = value.completedAt;
  return record;
};

const decodeEnvelopeState: Decoder<Envelope['state'] | null> = (raw) => decodeEnvelope(raw)?.state ?? null;

// ---- the catalogue ------------------------------------------------------------------------------

interface KeySpec<T> {
  /** How the value is written, for the next engineer. */
  readonly form: string;
  readonly decode: Decoder<T>;
}

function spec<T>(form: string, decode: Decoder<T>): KeySpec<T> {
  return { form, decode };
}

export const KEY_CATALOGUE = {
  ui: spec('store envelope; state = {currentPlaylist}', decodeEnvelopeState),
  player: spec('store envelope; state = {currentTrack, playlist, currentTrackIndex, currentTime, volume}', decodeEnvelopeState),
  business: spec('store envelope; state = the business profile', decodeEnvelopeState),
  settings: spec('JSON settings record (merged over the defaults by core/settings)', decodeObject),
  history: spec('JSON list of {trackId, playedAt}, newest first, at most 500', decodeHistory),
  liked: spec('JSON list of track ids', decodeIdList),
  banned: spec('JSON list of track ids', decodeIdList),
  userPlaylists: spec('JSON list of user playlists', decodeObjectList),
  likedPlaylists: spec('JSON list of playlist ids', decodeTextList),
  generatedCatalogue: spec('JSON {night, withComposed, playlists}: the playlists generated on this computer for one night', decodeObject),
  generatedPins: spec('JSON list of the ids of the pinned generated playlists', decodeTextList),
  onboarded: spec('JSON {businessType, moods, completedAt}', decodeOnboarded),
  schedule: spec('JSON schedule record with _v = 1', (raw) => {
    const value = decodeObject(raw);
    return value && value._v === 1 ? value : null;
  }),
  localZones: spec('JSON list of zone records', decodeObjectList),
  currentZoneId: spec('plain text zone id', decodeText),
  eqPreset: spec('plain text preset name or custom', (raw) => decodeText(raw) ?? 'flat'),
  eqBands: spec('JSON list of ten gains in dB (null = the flat gains)', decodeEqBands),
  audioSinkId: spec('plain text output device id (null = system default)', decodeText),
  playerTourCompleted: spec('time text', decodeTime),
  playlistTourCompleted: spec('time text', decodeTime),
  aiDisclosureAcknowledged: spec('"true"', (raw) => raw === 'true'),
  iosInstallPromptDismissed: spec('"1"', decodeFlag),
  hintCreate: spec('"true"', decodeFlag),
  hintHeart: spec('"true"', decodeFlag),
  recentSearches: spec('JSON list of texts, newest first, at most 10, unique ignoring case', decodeRecentSearches),
  employeePinHash: spec('lower-case hexadecimal SHA-256 of the PIN', (raw) => (raw !== null && /^[0-9a-f]{64}$/.test(raw) ? raw : null)),
  employeeAttempts: spec('decimal count', (raw) => parseCountText(raw) ?? 0),
  employeeCooldownUntil: spec('time text', decodeTime),
  deviceFingerprint: spec('plain text UUID (null = make and store a new one)', decodeText),
  identityPending: spec('JSON establishment identity awaiting upload', decodeObject),
  migrationVersion: spec('decimal text', (raw) => parseCountText(raw) ?? 0),
  migrationBannerDismissedAt: spec('time text', decodeTime),
  savConversations: spec('JSON list of conversations, at most 50', (raw) => decodeObjectList(raw).slice(0, SAV_CONVERSATIONS_LIMIT)),
  savSessionId: spec('plain text session id (null = a new session)', decodeText),
  jwt: spec('plain text access token, read only', decodeText),
} satisfies { [K in StorageKeyName]: KeySpec<unknown> };

export type KeyValue<K extends StorageKeyName> = ReturnType<(typeof KEY_CATALOGUE)[K]['decode']>;

/** The value of a key, or its default when absent or unreadable. Never throws. */
export function readKey<K extends StorageKeyName>(name: K): KeyValue<K> {
  return KEY_CATALOGUE[name].decode(readText(STORAGE_KEYS[name])) as KeyValue<K>;
}
