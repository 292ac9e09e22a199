// The vocabulary of usage reporting: every product-analytics event with its properties, and the
// shop listening records posted to the hosted service with their wire fields.

type None = Record<string, never>;
type PlaylistRef = { playlistId: string };
type TourName = 'player' | 'playlist';

/** Product-analytics events: name → properties. */
export interface AnalyticsEvents {
  airplay_picker_opened: { ua: string };
  track_played: { track_id: number; source: 'autoplay' };
  track_skipped: { trackId: number; title: string; secondsListened: number; source: 'manual' };
  track_liked: { trackId: number; action: 'like' | 'unlike' };
  player_mode_changed: { mode: string };
  player_repeat_changed: { mode: string };
  player_seek_relative: { delta: number };
  playlist_created: PlaylistRef & { name: string; trackCount: number };
  playlist_liked: PlaylistRef & { source: string };
  playlist_unliked: PlaylistRef & { source: string };
  schedule_set_created: { setId: string; days: number[] };
  schedule_grid_painted: { setId: string; hour: string };
  schedule_launched: None;
  contextual_hint_dismissed: { hint: string };
  playlist_create_cta_clicked: { source: 'sidebar-top' };
  playlist_played: (PlaylistRef & { name: string; trackCount: number; source: 'manual' }) | (PlaylistRef & { mode: string });
  queue_added: { trackId: number; source: 'player' | 'track-row' } | (PlaylistRef & { source: 'playlist-bulk'; count: number });
  track_added_to_playlist: PlaylistRef & { trackId: number; source?: 'player'; viaCreate?: true };
  playlist_bulk_added: { sourcePlaylistId: string; targetPlaylistId: string; trackCount: number };
  playlist_deleted: PlaylistRef;
  playlist_edited: PlaylistRef & { fieldsChanged: string[] };
  playlist_shared: PlaylistRef;
  smart_shuffle_used: { playlistLength: number; variant: 'mood_arc'; businessType: string | null };
  chip_filter_applied: { type: 'genre' | 'bpm' | 'energy'; value: string | number; active: boolean };
  voice_search_used: { query: string; lang: 'fr-FR' };
  follow_duplicate_modal_confirmed: PlaylistRef & { mode: string };
  zone_event: { action: 'create' | 'create_local' | 'delete' | 'delete_local' };
  zone_command_sent: { zoneId: string; type: string };
  zone_connected: { zoneId: string };
  zone_disconnected: { zoneId: string; code: number };
  multi_zone_mood_arc_synced: { count: number; businessType: string };
  business_changed: { from: string | null; to: string };
  onboarding_playlist_saved: PlaylistRef & { trackCount: number; businessType: string };
  auto_play_signature_started: PlaylistRef;
  cascade_card_clicked: { kind: string };
  cta_lancer_clicked: None;
  user_preferences_sync_failed: { error: string };
  made_for_you_generation_failed: { error: string };
  establishment_identity_sync_failed: { error: string };
  tour_started: { tour: TourName };
  tour_completed: { tour: TourName; atStep: number };
  tour_skipped: { tour: TourName; atStep: number };
  migration_v2_applied: { businessType: string; seededCount: number };
  migration_v2_skipped: { reason: 'corrupted_onboarded' | 'storage_error' } | { reason: 'no_business_type'; businessType: unknown };
  sav_widget_open: None;
  sav_message_sent: { category: 'unknown' };
}

export type AnalyticsEventName = keyof AnalyticsEvents;

/** Events without properties may be recorded with none given. */
export type AnalyticsArgs<N extends AnalyticsEventName> = None extends AnalyticsEvents[N]
  ? [properties?: AnalyticsEvents[N]]
  : [properties: AnalyticsEvents[N]];

export type ListeningRecordName =
  | 'session_started'
  | 'session_ended'
  | 'track_played'
  | 'track_skipped'
  | 'playlist_loaded'
  | 'playlist_switched'
  | 'device_connected'
  | 'device_disconnected';

export type SkipType = 's1' | 's2' | 's3';

/** One element of the batch posted to `/api/tracking/events`; field names are the wire format. */
export interface ListeningRecord {
  eventId: string;
  eventType: ListeningRecordName | string;
  occurredAt: string;
  positionSeconds: number;
  durationListenedSec: number;
  isSkip: boolean;
  skipType: SkipType | null;
  source: string;
  capacitorPlatform: string | null;
  salonId?: string;
  businessProfileId?: string | null;
  zoneId?: string | null;
  deviceFingerprint?: string | null;
  trackId?: number;
  genre?: string | null;
  bpm?: number | null;
  trackDurationSec?: number | null;
  metadata?: Record<string, unknown>;
}

/** What an emitter passes; every default may be overridden. */
export type ListeningFields = Partial<ListeningRecord>;

/** Skip class of a manual next at `positionSeconds`: under 5 s, under 15 s, later. */
export function skipTypeFor(positionSeconds: number): SkipType {
  if (positionSeconds < 5) return 's1';
  if (positionSeconds < 15) return 's2';
  return 's3';
}

/** A manual next counts as a skip only before 80 % of the track. */
export function isSkipPosition(positionSeconds: number, durationSeconds: number): boolean {
  if (!Number.isFinite(durationSeconds) || durationSeconds <= 0) return true;
  return positionSeconds < durationSeconds * 0.8;
}
