// Shop listening records: queued, posted in batches, and handed over when the page is hidden.

import type { ListeningFields, ListeningRecord, ListeningRecordName } from '../../core/usage/usageEvents';
import { serviceOrigin, ServiceNotConfiguredError } from '../rpc/serviceAvailability';
import { uuidv7 } from './uuidv7';

export const USAGE_BATCH_SIZE = 20;
export const USAGE_FLUSH_DELAY_MS = 10_000;
/** Browsers refuse keep-alive bodies above 64 KiB in total; larger batches go without it. */
const KEEPALIVE_BODY_LIMIT = 60 * 1024;

type Beacon = (url: string, data: Blob) => boolean;

export interface UsageTrackerOptions {
  /**
   * Defaults to `/api/tracking/events` on the application origin. Null (the default when this build has
   * no service): records are dropped as they come, nothing is queued or sent.
   */
  endpoint?: string | null;
  fetch?: typeof fetch;
  /** Null when the web view has no beacon facility. Defaults to `navigator.sendBeacon`. */
  sendBeacon?: Beacon | null;
  /** Targets of the page-hide and visibility listeners. */
  window?: EventTarget;
  document?: EventTarget & { visibilityState: string };
  now?: () => number;
}

export function usageEndpoint(origin: string): string {
  return `${origin}/api/tracking/events`;
}

function defaultEndpoint(): string | null {
  const origin = serviceOrigin('application');
  return origin === null ? null : usageEndpoint(origin);
}

function defaultBeacon(): Beacon | null {
  if (typeof navigator === 'undefined' || typeof navigator.sendBeacon !== 'function') return null;
  return (url, data) => navigator.sendBeacon(url, data);
}

export class UsageTracker {
  private queue: ListeningRecord[] = [];
  private timer: ReturnType<typeof setTimeout> | null = null;
  private listening = false;

  constructor(private readonly options: UsageTrackerOptions = {}) {}

  /** Records one listening record; posts at once from 20 queued records, else within 10 s. */
  track(name: ListeningRecordName, fields: ListeningFields = {}): void {
    if (this.endpoint === null) return;
    this.listenToPage();
    this.queue.push({ ...this.defaults(name), ...fields });
    if (this.queue.length >= USAGE_BATCH_SIZE) {
      void this.flush();
    } else if (!this.timer) {
      this.timer = setTimeout(() => {
        this.timer = null;
        void this.flush();
      }, USAGE_FLUSH_DELAY_MS);
    }
  }

  /** Posts the whole queue; a lost batch or one refused with 500+ goes back in front. */
  async flush(): Promise<void> {
    this.cancelTimer();
    if (this.queue.length === 0) return;
    const batch = this.queue.splice(0);
    let retry: boolean;
    try {
      const response = await this.post(JSON.stringify({ events: batch }));
      retry = response.status >= 500;
    } catch {
      retry = true;
    }
    if (retry) this.queue.unshift(...batch);
  }

  /** Hands the whole queue to the browser in a way that survives the page going away. */
  flushBeacon(): void {
    this.cancelTimer();
    if (this.queue.length === 0) return;
    const body = JSON.stringify({ events: this.queue.splice(0) });
    const beacon = this.options.sendBeacon === undefined ? defaultBeacon() : this.options.sendBeacon;
    const endpoint = this.endpoint;
    if (endpoint === null) return;
    let accepted = false;
    try {
      accepted = beacon?.(endpoint, new Blob([body], { type: 'application/json' })) ?? false;
    } catch {
      accepted = false;
    }
    if (!accepted) this.post(body).catch(() => {});
  }

  /** Records waiting to be sent (for inspection). */
  pending(): readonly ListeningRecord[] {
    return this.queue;
  }

  private get endpoint(): string | null {
    return this.options.endpoint === undefined ? defaultEndpoint() : this.options.endpoint;
  }

  private post(body: string): Promise<Response> {
    const endpoint = this.endpoint;
    if (endpoint === null) return Promise.reject(new ServiceNotConfiguredError());
    const doFetch = this.options.fetch ?? fetch;
    return doFetch(endpoint, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body,
      credentials: 'include',
      keepalive: new TextEncoder().encode(body).length <= KEEPALIVE_BODY_LIMIT,
    });
  }

  private defaults(name: ListeningRecordName): ListeningRecord {
    const now = this.options.now?.() ?? Date.now();
    return {
      eventId: uuidv7(now),
      eventType: name,
      occurredAt: new Date(now).toISOString(),
      positionSeconds: 0,
      durationListenedSec: 0,
      isSkip: false,
      skipType: null,
      source: 'web',
      capacitorPlatform: null,
    };
  }

  private cancelTimer(): void {
    if (this.timer) clearTimeout(this.timer);
    this.timer = null;
  }

  private listenToPage(): void {
    if (this.listening) return;
    this.listening = true;
    const win = this.options.window ?? (typeof window !== 'undefined' ? window : undefined);
    const doc = this.options.document ?? (typeof document !== 'undefined' ? document : undefined);
    win?.addEventListener('pagehide', () => this.flushBeacon(), { capture: true });
    doc?.addEventListener('visibilitychange', () => {
      if (doc.visibilityState === 'hidden') this.flushBeacon();
    });
  }
}

/** The tracker of this application run. */
export const usageTracker = new UsageTracker();
