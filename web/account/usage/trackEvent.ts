// Product-analytics events: queued in memory for the analytics client, or printed in development.

import type { AnalyticsArgs, AnalyticsEventName } from '../../core/usage/usageEvents';

export type PendingAnalyticsEvent = [name: string, properties: Record<string, unknown>];

/** Until an analytics client takes them, only the newest events are kept. */
export const MAX_PENDING_ANALYTICS_EVENTS = 1_000;

const pendingAnalytics: PendingAnalyticsEvent[] = [];

function developmentFlag(): boolean {
  return typeof window !== 'undefined' && Boolean((window as { __posthog_dev?: unknown }).__posthog_dev);
}

/** Records an analytics event. Never throws. */
export function trackEvent<N extends AnalyticsEventName>(name: N, ...[properties]: AnalyticsArgs<N>): void {
  recordAnalyticsEvent(name, properties);
}

/** The untyped form, for events that arrive by name through the playback core's recorder. */
export function recordAnalyticsEvent(name: string, properties?: object): void {
  try {
    const props = { ...(properties ?? {}) } as Record<string, unknown>;
    if (developmentFlag()) {
      console.log('[posthog:dev]', name, props);
      return;
    }
    pendingAnalytics.push([name, props]);
    if (pendingAnalytics.length > MAX_PENDING_ANALYTICS_EVENTS) {
      pendingAnalytics.splice(0, pendingAnalytics.length - MAX_PENDING_ANALYTICS_EVENTS);
    }
  } catch {
    // Reporting must never disturb the caller.
  }
}

/** The queued events, oldest first, without removing them. */
export function peekPendingAnalytics(): readonly PendingAnalyticsEvent[] {
  return pendingAnalytics;
}

/** Hands the queued events to an analytics client and empties the queue. */
export function takePendingAnalytics(): PendingAnalyticsEvent[] {
  return pendingAnalytics.splice(0);
}
