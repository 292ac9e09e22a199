import { afterEach, describe, expect, it, vi } from 'vitest';
import { recordUsageEvent } from '../../core/usage/recorder';
import { connectUsageRecorder } from './usageRecording';
import { MAX_PENDING_ANALYTICS_EVENTS, peekPendingAnalytics, takePendingAnalytics, trackEvent } from './trackEvent';

afterEach(() => {
  delete (window as { __posthog_dev?: unknown }).__posthog_dev;
  takePendingAnalytics();
});

describe('trackEvent', () => {
  it('queues name and properties in emission order', () => {
    trackEvent('zone_connected', { zoneId: 'z1' });
    trackEvent('cta_lancer_clicked');
    expect(takePendingAnalytics()).toEqual([
      ['zone_connected', { zoneId: 'z1' }],
      ['cta_lancer_clicked', {}],
    ]);
    expect(peekPendingAnalytics()).toEqual([]);
  });

  it('only prints with the development flag', () => {
    const log = vi.spyOn(console, 'log').mockImplementation(() => {});
    (window as { __posthog_dev?: unknown }).__posthog_dev = 1;
    trackEvent('track_liked', { trackId: 3, action: 'like' });
    expect(log).toHaveBeenCalledWith('[posthog:dev]', 'track_liked', { trackId: 3, action: 'like' });
    expect(peekPendingAnalytics()).toEqual([]);
  });

  it('keeps only the newest events while no client takes them', () => {
    for (let i = 0; i <= MAX_PENDING_ANALYTICS_EVENTS; i++) trackEvent('player_seek_relative', { delta: i });
    const pending = takePendingAnalytics();
    expect(pending).toHaveLength(MAX_PENDING_ANALYTICS_EVENTS);
    expect(pending[0]).toEqual(['player_seek_relative', { delta: 1 }]);
  });
});

describe('connectUsageRecorder', () => {
  it('queues the events that the playback core records by name', () => {
    const disconnect = connectUsageRecorder();
    recordUsageEvent('business_changed', { from: 'cafe', to: 'bar' });
    disconnect();
    recordUsageEvent('business_changed', { from: 'bar', to: 'spa' });
    expect(takePendingAnalytics()).toEqual([['business_changed', { from: 'cafe', to: 'bar' }]]);
  });
});
