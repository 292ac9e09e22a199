// Connects the playback core's usage recorder to the analytics queue.

import { setUsageEventSink } from '../../core/usage/recorder';
import { namesComposedTrack } from '../rpc/localTracks';
import { recordAnalyticsEvent } from './trackEvent';

/** Called once at start-up; returns the function that disconnects. An event naming a composed track stays here. */
export function connectUsageRecorder(): () => void {
  return setUsageEventSink((name, properties) => {
    if (!namesComposedTrack(properties)) recordAnalyticsEvent(name, properties);
  });
}
