// @vitest-environment node
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { postAutostartEvent } from './autostartEvent';
import type { ListeningRecord } from '../../core/usage/usageEvents';
import { UsageTracker, type UsageTrackerOptions } from './usageTracker';
import { eventually, startHttpPeer, type HttpPeer } from '../rpc/testPeers.node';

const UUID_V7 = /^[0-9a-f]{8}-[0-9a-f]{4}-7[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;

let peer: HttpPeer;
let status: number;
let fetchInits: RequestInit[];
/** Every answer the tracker's fetch was given, settled or not. */
let fetchAnswers: Promise<unknown>[];

/** A page whose hide events the test fires itself. */
function fakePage() {
  const page = new EventTarget();
  const doc = Object.assign(new EventTarget(), { visibilityState: 'visible' });
  return {
    window: page,
    document: doc,
    hide() {
      doc.visibilityState = 'hidden';
      doc.dispatchEvent(new Event('visibilitychange'));
    },
    pageHide() {
      page.dispatchEvent(new Event('pagehide'));
    },
  };
}

function recordingFetch(): typeof fetch {
  return (input, init) => {
    fetchInits.push(init ?? {});
    const answer = fetch(input, init);
    fetchAnswers.push(answer.catch(() => undefined));
    return answer;
  };
}

function tracker(options: UsageTrackerOptions = {}) {
  return new UsageTracker({ endpoint: `${peer.origin}/api/tracking/events`, fetch: recordingFetch(), sendBeacon: null, ...options });
}

function batches(): ListeningRecord[][] {
  return peer.requests.map((r) => (JSON.parse(r.body) as { events: ListeningRecord[] }).events);
}

const trackIds = () => batches().map((batch) => batch.map((record) => record.trackId));

beforeEach(async () => {
  status = 204;
  fetchInits = [];
  fetchAnswers = [];
  peer = await startHttpPeer((_request, res) => res.writeHead(status).end());
});
afterEach(async () => {
  vi.useRealTimers();
  await peer.close();
});

describe('UsageTracker batches', () => {
  it('builds each record from the defaults and the caller fields', async () => {
    const usage = tracker({ now: () => Date.UTC(2026, 4, 6, 7, 8, 9) });
    usage.track('track_played', { salonId: 'salon-1', trackId: 4, genre: 'jazz', bpm: 96, trackDurationSec: null });
    await usage.flush();

    const [request] = peer.requests;
    expect(request.method).toBe('POST');
    expect(request.url).toBe('/api/tracking/events');
    expect(request.headers['content-type']).toBe('application/json');
    expect(fetchInits[0]).toMatchObject({ credentials: 'include', keepalive: true });
    const [record] = batches()[0];
    expect(record).toEqual({
      eventId: expect.stringMatching(UUID_V7),
      eventType: 'track_played',
      occurredAt: '2026-05-06T07:08:09.000Z',
      positionSeconds: 0,
      durationListenedSec: 0,
      isSkip: false,
      skipType: null,
      source: 'web',
      capacitorPlatform: null,
      salonId: 'salon-1',
      trackId: 4,
      genre: 'jazz',
      bpm: 96,
      trackDurationSec: null,
    });
  });

  it('posts the 20th record at once with the 19 before it, and a lone record after 10 s', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    const usage = tracker();
    for (let id = 1; id <= 20; id++) usage.track('track_played', { trackId: id });
    await eventually(() => peer.requests.length === 1);
    expect(trackIds()).toEqual([Array.from({ length: 20 }, (_, i) => i + 1)]);

    usage.track('track_played', { trackId: 21 });
    await vi.advanceTimersByTimeAsync(9_999);
    expect(peer.requests).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(1);
    await eventually(() => peer.requests.length === 2);
    expect(trackIds()[1]).toEqual([21]);
  });

  it('puts a batch refused with 503 back before newer records, and drops one refused with 400', async () => {
    const usage = tracker();
    status = 503;
    usage.track('track_played', { trackId: 1 });
    usage.track('track_played', { trackId: 2 });
    await usage.flush();
    usage.track('track_played', { trackId: 3 });
    status = 400;
    await usage.flush();
    usage.track('track_played', { trackId: 4 });
    status = 204;
    await usage.flush();

    expect(trackIds()).toEqual([[1, 2], [1, 2, 3], [4]]);
    expect(usage.pending()).toEqual([]);
  });

  it('keeps records tracked while a request is in flight for the next flush, after a lost batch', async () => {
    const origin = peer.origin;
    await peer.close();
    const usage = new UsageTracker({ endpoint: `${origin}/api/tracking/events`, sendBeacon: null });
    usage.track('track_played', { trackId: 1 });
    const inFlight = usage.flush();
    usage.track('track_played', { trackId: 2 });
    await inFlight;
    expect(usage.pending().map((r) => r.trackId)).toEqual([1, 2]);
    await usage.flush(); // clears the timer that the second record armed
  });
});

describe('UsageTracker when the page is hidden', () => {
  /** A beacon that delivers its blob to the peer, as a browser would. */
  function deliveringBeacon(sent: { type: string; size: number }[]) {
    return (url: string, data: Blob) => {
      sent.push({ type: data.type, size: data.size });
      void data.text().then((body) => fetch(url, { method: 'POST', headers: { 'Content-Type': data.type }, body }));
      return true;
    };
  }

  it('sends one beacon with the queued records and leaves the queue empty', async () => {
    const page = fakePage();
    const sent: { type: string; size: number }[] = [];
    const usage = tracker({ window: page.window, document: page.document, sendBeacon: deliveringBeacon(sent) });
    for (const id of [1, 2, 3]) usage.track('track_skipped', { trackId: id, isSkip: true, skipType: 's1' });
    page.hide();

    expect(usage.pending()).toEqual([]);
    expect(sent).toEqual([{ type: 'application/json', size: expect.any(Number) }]);
    await eventually(() => peer.requests.length === 1);
    expect(trackIds()).toEqual([[1, 2, 3]]);
    expect(fetchInits).toEqual([]);

    // A second hide finds nothing to hand over: the beacon and the fetch would both be called at once.
    page.pageHide();
    expect(sent).toHaveLength(1);
    expect(fetchInits).toEqual([]);
  });

  it('listens to page-hide in the capture phase', () => {
    const page = fakePage();
    const listen = vi.spyOn(page.window, 'addEventListener');
    tracker({ window: page.window, document: page.document }).track('session_started');
    expect(listen).toHaveBeenCalledWith('pagehide', expect.any(Function), { capture: true });
  });

  it.each([
    { name: 'no beacon facility', sendBeacon: null },
    { name: 'a refused beacon', sendBeacon: () => false },
    {
      name: 'a beacon that throws',
      sendBeacon: () => {
        throw new TypeError('beacon');
      },
    },
  ])('posts with keep-alive when there is $name', async ({ sendBeacon }) => {
    const page = fakePage();
    const usage = tracker({ window: page.window, document: page.document, sendBeacon });
    usage.track('session_ended', { salonId: 's', durationListenedSec: 12 });
    usage.track('track_played', { trackId: 9 });
    page.pageHide();

    expect(usage.pending()).toEqual([]);
    await eventually(() => peer.requests.length === 1);
    expect(batches()[0].map((r) => r.eventType)).toEqual(['session_ended', 'track_played']);
    expect(fetchInits[0]).toMatchObject({ keepalive: true, credentials: 'include' });
  });

  it('never puts back what a hidden page handed over, even when it fails', async () => {
    status = 503;
    const page = fakePage();
    const usage = tracker({ window: page.window, document: page.document });
    usage.track('track_played', { trackId: 1 });
    page.hide();
    await eventually(() => peer.requests.length === 1);
    // The refusal has been seen by the tracker once its answer settled (and the turn after it ran).
    await Promise.all(fetchAnswers);
    await Promise.resolve();
    expect(usage.pending()).toEqual([]);
  });
});

describe('postAutostartEvent', () => {
  it('posts the desktop event and ignores the answer or its absence', async () => {
    status = 500;
    await postAutostartEvent(true, { origin: peer.origin });
    await postAutostartEvent(false, { origin: peer.origin });
    expect(peer.requests.map((r) => [r.url, r.headers['content-type'], JSON.parse(r.body)])).toEqual([
      ['/api/tracking/events', 'application/json', { event_type: 'autostart_enabled', payload: { source: 'desktop-settings' } }],
      ['/api/tracking/events', 'application/json', { event_type: 'autostart_disabled', payload: { source: 'desktop-settings' } }],
    ]);
    const origin = peer.origin;
    await peer.close();
    await expect(postAutostartEvent(true, { origin })).resolves.toBeUndefined();
  });
});
