// The live connection of one remote zone: heartbeat, clock synchronisation, zone state messages,
// commands, and reconnection with back-off. `useZoneSocket` wraps it for the zone cards.

import { getDeviceFingerprint } from '../usage/deviceFingerprint';
import { resolveOrigin } from '../rpc/serviceAvailability';
import { webSocketOrigin } from '../rpc/serviceUrls';
import { trackEvent } from '../usage/trackEvent';
import type { AnalyticsArgs, AnalyticsEventName } from '../../core/usage/usageEvents';
import { usageTracker, type UsageTracker } from '../usage/usageTracker';

export const HEARTBEAT_INTERVAL_MS = 30_000;
export const PONG_TIMEOUT_MS = 5_000;
export const CLOCK_SYNC_INTERVAL_MS = 60_000;
export const FIRST_RECONNECT_DELAY_MS = 1_000;
export const MAX_RECONNECT_DELAY_MS = 30_000;
export const HEARTBEAT_TIMEOUT_CLOSE_CODE = 4000;
/** A hub that accepts the connection but never completes the opening is given up after this long. */
export const OPEN_TIMEOUT_MS = 10_000;

export interface MoodArc {
  energyCurve: unknown;
  genres: unknown;
  zoneFunction: unknown;
  assignedAt: number;
}

/** The zone's live state as the hub reports it; the fields below are those the messages set. */
export interface ZoneLiveState {
  currentTrackId?: number | null;
  currentTrackIndex?: number;
  isPlaying?: boolean;
  volume?: number;
  playlistId?: string;
  moodArc?: MoodArc;
  [field: string]: unknown;
}

export interface ZoneSocketSnapshot {
  connected: boolean;
  /** Round trip of the last clock synchronisation, ms; null until measured. */
  latency: number | null;
  /** Server clock minus local clock, ms; 0 until measured. */
  clockOffset: number;
  /** Null until the first zone state message. */
  zoneState: ZoneLiveState | null;
}

export const INITIAL_ZONE_SNAPSHOT: ZoneSocketSnapshot = {
  connected: false,
  latency: null,
  clockOffset: 0,
  zoneState: null,
};

export type ZoneCommand = { type: string; [field: string]: unknown };

/** The part of a WebSocket this connection uses (the browser's, or `ws` in tests). */
export interface ZoneSocketLike {
  readonly readyState: number;
  onopen: ((event: unknown) => void) | null;
  onmessage: ((event: { data: unknown }) => void) | null;
  onclose: ((event: { code: number }) => void) | null;
  onerror: ((event: unknown) => void) | null;
  send(data: string): void;
  close(code?: number, reason?: string): void;
}

const CONNECTING = 0;
const OPEN = 1;

export interface ZoneConnectionOptions {
  zoneId: string | null | undefined;
  token: string | null | undefined;
  /** When the shop is known, device records are posted too. */
  salonId?: string | null;
  businessProfileId?: string | null;
  /** HTTP(S) origin of the zone hub; defaults to the production API origin. */
  origin?: string;
  onChange?: (snapshot: ZoneSocketSnapshot) => void;
  createSocket?: (url: string) => ZoneSocketLike;
  now?: () => number;
  trackEvent?: typeof trackEvent;
  usage?: Pick<UsageTracker, 'track'>;
  deviceFingerprint?: () => Promise<string>;
}

export function zoneSocketUrl(origin: string, zoneId: string, token: string): string {
  return `${webSocketOrigin(origin)}/api/zones/${encodeURIComponent(zoneId)}/ws?token=${encodeURIComponent(token)}`;
}

export class ZoneConnection {
  private socket: ZoneSocketLike | null = null;
  private state: ZoneSocketSnapshot = INITIAL_ZONE_SNAPSHOT;
  private reconnectDelay = FIRST_RECONNECT_DELAY_MS;
  private reconnectTimer: ReturnType<typeof setTimeout> | null = null;
  private heartbeatTimer: ReturnType<typeof setInterval> | null = null;
  private pongTimer: ReturnType<typeof setTimeout> | null = null;
  private clockTimer: ReturnType<typeof setInterval> | null = null;
  private openTimer: ReturnType<typeof setTimeout> | null = null;
  private requestedClose = false;

  constructor(private readonly options: ZoneConnectionOptions) {}

  get snapshot(): ZoneSocketSnapshot {
    return this.state;
  }

  connect(): void {
    const { zoneId, token } = this.options;
    const origin = resolveOrigin(this.options.origin, 'productionApi');
    if (!zoneId || !token || origin === null) return;
    if (this.socket && (this.socket.readyState === OPEN || this.socket.readyState === CONNECTING)) return;
    this.requestedClose = false;
    this.clearReconnect();
    const url = zoneSocketUrl(origin, zoneId, token);
    let socket: ZoneSocketLike;
    try {
      socket = this.options.createSocket ? this.options.createSocket(url) : (new WebSocket(url) as ZoneSocketLike);
    } catch (error) {
      console.error('[useZoneSocket] connect error', error);
      this.scheduleReconnect();
      return;
    }
    this.socket = socket;
    socket.onopen = () => this.handleOpen(zoneId);
    socket.onmessage = (event) => this.handleMessage(event.data);
    socket.onclose = (event) => this.handleClose(socket, zoneId, event.code);
    socket.onerror = () => {
      // A close event follows; it decides what happens next.
    };
    // Without this, a hub that never answers the opening would hold the connection there for good.
    this.openTimer = setTimeout(() => {
      this.openTimer = null;
      if (socket !== this.socket || socket.readyState !== CONNECTING) return;
      console.warn('[useZoneSocket] open timeout, reconnecting');
      socket.close();
    }, OPEN_TIMEOUT_MS);
  }

  /** A requested close: no reconnection until `connect` is called again. */
  disconnect(reason: 'user disconnect' | 'unmount' = 'user disconnect'): void {
    this.requestedClose = true;
    this.clearReconnect();
    this.stopTimers();
    const socket = this.socket;
    if (socket && (socket.readyState === OPEN || socket.readyState === CONNECTING)) socket.close(1000, reason);
  }

  /** Sends a command while the socket is open; says whether it went out. */
  sendCommand(command: ZoneCommand): boolean {
    const socket = this.socket;
    if (!socket || socket.readyState !== OPEN) {
      console.warn('[useZoneSocket] sendCommand: not connected');
      return false;
    }
    try {
      socket.send(JSON.stringify(command));
    } catch (error) {
      console.error('[useZoneSocket] sendCommand error', error);
      return false;
    }
    this.track('zone_command_sent', { zoneId: this.options.zoneId ?? '', type: command.type });
    return true;
  }

  private now(): number {
    return this.options.now?.() ?? Date.now();
  }

  private update(change: Partial<ZoneSocketSnapshot>): void {
    this.state = { ...this.state, ...change };
    this.options.onChange?.(this.state);
  }

  private track<N extends AnalyticsEventName>(name: N, ...args: AnalyticsArgs<N>): void {
    const record = this.options.trackEvent ?? trackEvent;
    record(name, ...args);
  }

  private handleOpen(zoneId: string): void {
    this.clearOpenTimer();
    this.reconnectDelay = FIRST_RECONNECT_DELAY_MS;
    this.update({ connected: true });
    this.track('zone_connected', { zoneId });
    this.recordDevice('device_connected', { deviceType: 'web', deviceName: 'browser' });
    this.sendClockSync();
    this.heartbeatTimer = setInterval(() => this.sendHeartbeat(), HEARTBEAT_INTERVAL_MS);
    this.clockTimer = setInterval(() => this.sendClockSync(), CLOCK_SYNC_INTERVAL_MS);
  }

  private handleClose(socket: ZoneSocketLike, zoneId: string, code: number): void {
    if (socket !== this.socket) return;
    this.clearOpenTimer();
    this.update({ connected: false });
    this.track('zone_disconnected', { zoneId, code });
    this.recordDevice('device_disconnected', { deviceType: 'web', closeCode: code });
    this.stopTimers();
    if (!this.requestedClose) this.scheduleReconnect();
  }

  private scheduleReconnect(): void {
    const delay = this.reconnectDelay;
    this.reconnectDelay = Math.min(delay * 2, MAX_RECONNECT_DELAY_MS);
    this.reconnectTimer = setTimeout(() => {
      this.reconnectTimer = null;
      this.connect();
    }, delay);
  }

  private sendHeartbeat(): void {
    const socket = this.socket;
    if (!socket || socket.readyState !== OPEN) return;
    socket.send('PING');
    if (this.pongTimer) clearTimeout(this.pongTimer);
    this.pongTimer = setTimeout(() => {
      this.pongTimer = null;
      console.warn('[useZoneSocket] heartbeat timeout, reconnecting');
      socket.close(HEARTBEAT_TIMEOUT_CLOSE_CODE, 'heartbeat timeout');
    }, PONG_TIMEOUT_MS);
  }

  private sendClockSync(): void {
    const socket = this.socket;
    if (!socket || socket.readyState !== OPEN) return;
    socket.send(JSON.stringify({ type: 'clock_sync', clientTime: this.now() }));
  }

  private handleMessage(data: unknown): void {
    let message: Record<string, unknown>;
    try {
      const parsed: unknown = JSON.parse(typeof data === 'string' ? data : String(data));
      if (!parsed || typeof parsed !== 'object') return;
      message = parsed as Record<string, unknown>;
    } catch (error) {
      console.warn('[useZoneSocket] parse error', error);
      return;
    }
    const zone = this.state.zoneState ?? {};
    switch (message.type) {
      case 'PONG':
        if (this.pongTimer) clearTimeout(this.pongTimer);
        this.pongTimer = null;
        return;
      case 'clock_sync_response': {
        const clientTime = Number(message.clientTime);
        const serverTime = Number(message.serverTime);
        const roundTrip = this.now() - clientTime;
        this.update({ latency: roundTrip, clockOffset: serverTime - (clientTime + roundTrip / 2) });
        return;
      }
      case 'state':
        this.update({ zoneState: (message.state ?? {}) as ZoneLiveState });
        return;
      case 'track_change':
        this.update({
          zoneState: { ...zone, currentTrackId: message.trackId as number, currentTrackIndex: message.index as number },
        });
        return;
      case 'play_pause':
        this.update({ zoneState: { ...zone, isPlaying: message.isPlaying as boolean } });
        return;
      case 'volume':
        this.update({ zoneState: { ...zone, volume: message.volume as number } });
        return;
      case 'mood_arc_assigned':
        this.update({
          zoneState: {
            ...zone,
            playlistId: message.playlistId as string,
            moodArc: {
              energyCurve: message.energyCurve,
              genres: message.genres,
              zoneFunction: message.zoneFunction,
              assignedAt: this.now(),
            },
          },
        });
        return;
      default:
        return;
    }
  }

  private recordDevice(name: 'device_connected' | 'device_disconnected', metadata: Record<string, unknown>): void {
    const { salonId, businessProfileId, zoneId } = this.options;
    if (!salonId) return;
    const usage = this.options.usage ?? usageTracker;
    const fingerprint = this.options.deviceFingerprint ?? getDeviceFingerprint;
    void fingerprint()
      .catch(() => null)
      .then((deviceFingerprint) =>
        usage.track(name, { salonId, businessProfileId: businessProfileId ?? null, zoneId, deviceFingerprint, metadata }),
      );
  }

  private clearOpenTimer(): void {
    if (this.openTimer) clearTimeout(this.openTimer);
    this.openTimer = null;
  }

  private stopTimers(): void {
    this.clearOpenTimer();
    if (this.heartbeatTimer) clearInterval(this.heartbeatTimer);
    if (this.clockTimer) clearInterval(this.clockTimer);
    if (this.pongTimer) clearTimeout(this.pongTimer);
    this.heartbeatTimer = this.clockTimer = this.pongTimer = null;
  }

  private clearReconnect(): void {
    if (this.reconnectTimer) clearTimeout(this.reconnectTimer);
    this.reconnectTimer = null;
  }
}
