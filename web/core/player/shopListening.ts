/**
 * The player's shop listening records (sessions, plays, skips, playlists), sent through the usage
 * tracker only while the shop (its salon id) is known.
 */
import type { ListeningFields, ListeningRecordName } from '../usage/usageEvents';
import { skipTypeFor } from '../usage/usageEvents';
import type { Track } from '../tracks';
import type { ListeningPort } from './PlayerController';

export interface ShopIdentity {
  salonId: string;
  businessProfileId: string | null;
  deviceFingerprint: string | null;
}

export interface ListeningSink {
  track(name: ListeningRecordName, fields: ListeningFields): void;
}

export class ShopListening implements ListeningPort {
  private shop: ShopIdentity | null = null;
  private sessionStartedAt = 0;
  private firstTrackId: number | null = null;

  constructor(
    private readonly sink: ListeningSink,
    private readonly sessionId: string,
    private readonly now: () => number = Date.now,
  ) {}

  /** The shop became known, changed or went away: the session records follow. */
  setShop(next: ShopIdentity | null): void {
    const same =
      next?.salonId === this.shop?.salonId &&
      next?.businessProfileId === this.shop?.businessProfileId &&
      next?.deviceFingerprint === this.shop?.deviceFingerprint;
    if (same) return;
    this.endSession();
    this.shop = next;
    if (!next) return;
    this.sessionStartedAt = this.now();
    this.send('session_started', { metadata: { sessionId: this.sessionId } });
  }

  /** The player goes away. */
  endSession(): void {
    if (!this.shop) return;
    const seconds = Math.floor((this.now() - this.sessionStartedAt) / 1000);
    this.send('session_ended', {
      durationListenedSec: seconds,
      metadata: { sessionId: this.sessionId, durationTotalSec: seconds },
    });
    this.shop = null;
  }

  trackPlayed(track: Track, trackDurationSec: number | null): void {
    this.send('track_played', {
      trackId: track.id,
      genre: track.genre,
      bpm: track.bpm,
      positionSeconds: 0,
      durationListenedSec: 0,
      trackDurationSec,
    });
  }

  trackSkipped(track: Track, positionSeconds: number, trackDurationSec: number | null): void {
    const whole = Math.round(positionSeconds);
    this.send('track_skipped', {
      trackId: track.id,
      genre: track.genre,
      bpm: track.bpm,
      positionSeconds: whole,
      durationListenedSec: whole,
      trackDurationSec,
      isSkip: true,
      skipType: skipTypeFor(positionSeconds),
    });
  }

  /** The current list changed: its first track names it. */
  playlistChanged(list: readonly Track[]): void {
    if (list.length === 0) return;
    const first = list[0].id;
    if (this.firstTrackId === first) return;
    const previous = this.firstTrackId;
    this.firstTrackId = first;
    if (previous === null) {
      this.send('playlist_loaded', { metadata: { playlistId: first, trackCount: list.length } });
    } else {
      this.send('playlist_switched', { metadata: { fromPlaylistId: previous, toPlaylistId: first } });
    }
  }

  private send(name: ListeningRecordName, fields: ListeningFields): void {
    const shop = this.shop;
    if (!shop) return;
    try {
      this.sink.track(name, {
        salonId: shop.salonId,
        businessProfileId: shop.businessProfileId,
        deviceFingerprint: shop.deviceFingerprint,
        ...fields,
      });
    } catch {
      // best effort
    }
  }
}
