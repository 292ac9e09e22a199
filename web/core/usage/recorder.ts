/**
 * The seam through which the playback core records usage events (`business_changed`, `track_played`…)
 * without depending on the usage tracker itself. The tracker registers its sink at start-up; until then,
 * and when it fails, events are dropped: usage recording is best effort and never disturbs the caller.
 */

export type UsageProperties = Record<string, unknown>;
export type UsageEventSink = (name: string, properties: UsageProperties) => void;

let sink: UsageEventSink | null = null;

/** Registers the sink of usage events; returns the function that unregisters it. */
export function setUsageEventSink(next: UsageEventSink): () => void {
  sink = next;
  return () => {
    if (sink === next) sink = null;
  };
}

/** Records a usage event (snake_case name) with its properties. Never throws. */
export function recordUsageEvent(name: string, properties: UsageProperties = {}): void {
  if (!sink) return;
  try {
    sink(name, properties);
  } catch (error) {
    console.warn('[usage] recording failed:', error);
  }
}
