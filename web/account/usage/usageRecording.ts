// Connects the playback core's usage recorder to the analytics queue.

import { setUsageEventSink } from '../../core/usage/recorder';
import { recordAnalyticsEvent } from './trackEvent';

/** Called once at start-up; returns the function that disconnects. */
export function connectUsageRecorder(): () => void {
  return setUsageEventSink((name, properties) => recordAnalyticsEvent(name, properties));
}
