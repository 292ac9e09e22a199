// What a shop hears: records the private PulseAudio sink's monitor while the host plays, and analyses the
// recording — its silences, and which catalogue track is sounding at a given moment.
//
// Everything works on mono 16-bit samples at RATE Hz, which is plenty for levels and loudness envelopes.

import { spawn, spawnSync } from 'node:child_process';
import { createWriteStream, readFileSync } from 'node:fs';

export const RATE = 8000;
/** Level windows of this length decide what is silent. */
export const LEVEL_WINDOW_MS = 50;
/** A window whose RMS is below this many dBFS is silent. */
export const SILENCE_DB = -50;
/** Loudness envelopes (for telling tracks apart) are taken in steps of this length. */
export const ENVELOPE_STEP_MS = 20;

/** Records the monitor of `sink` (an AudioSink of harness.mjs) into `file` until stopped. */
export class SinkRecorder {
  static async start(sink, file, monitor = 'calmeria_e2e.monitor') {
    const out = createWriteStream(file);
    const child = spawn(
      'parec',
      [`--server=${sink.server}`, `--device=${monitor}`, '--raw', '--format=s16le', `--rate=${RATE}`, '--channels=1', '--latency-msec=20'],
      { stdio: ['ignore', 'pipe', 'pipe'] },
    );
    let errors = '';
    child.stderr.on('data', (chunk) => (errors += chunk));
    const recorder = new SinkRecorder(child, file, out);
    // The recording's time zero is when its first bytes arrive; the sink's own latency is a few tens of ms.
    await new Promise((resolve, reject) => {
      child.stdout.once('data', (chunk) => {
        recorder.startedAt = Date.now() - (chunk.length / 2 / RATE) * 1000;
        out.write(chunk);
        child.stdout.pipe(out);
        resolve();
      });
      child.once('exit', (code) => reject(new Error(`parec ended (${code}): ${errors}`)));
    });
    return recorder;
  }

  constructor(child, file, out) {
    this.child = child;
    this.file = file;
    this.out = out;
    this.startedAt = 0;
  }

  /** Seconds into the recording of the wall-clock time `ms` (Date.now()). */
  at(ms) {
    return (ms - this.startedAt) / 1000;
  }

  async stop() {
    // parec's output may still hold bytes when it exits: the pipe ends the file once all of them are in.
    const written = new Promise((resolve) => (this.out.writableFinished ? resolve() : this.out.once('finish', resolve)));
    this.child.kill('SIGTERM');
    await written;
    return readPcm(this.file);
  }
}

export function readPcm(file) {
  const bytes = readFileSync(file);
  return new Int16Array(bytes.buffer, bytes.byteOffset, Math.floor(bytes.length / 2));
}

/** Decodes an MP3 file to mono samples at RATE (with sox). */
export function decodeMp3(file) {
  const result = spawnSync('sox', [file, '-t', 'raw', '-r', String(RATE), '-c', '1', '-e', 'signed', '-b', '16', '-'], {
    maxBuffer: 64 * 1024 * 1024,
  });
  if (result.status !== 0) throw new Error(`sox could not decode ${file}: ${result.stderr}`);
  return new Int16Array(result.stdout.buffer, result.stdout.byteOffset, Math.floor(result.stdout.length / 2));
}

/** RMS in dBFS of consecutive windows of `windowMs`. */
export function levels(pcm, windowMs = LEVEL_WINDOW_MS, rate = RATE) {
  const size = Math.round((rate * windowMs) / 1000);
  const count = Math.floor(pcm.length / size);
  const out = new Float64Array(count);
  for (let w = 0; w < count; w++) {
    let sum = 0;
    for (let i = w * size; i < (w + 1) * size; i++) sum += (pcm[i] / 32768) ** 2;
    const rms = Math.sqrt(sum / size);
    out[w] = rms > 0 ? 20 * Math.log10(rms) : -Infinity;
  }
  return out;
}

/**
 * The silent stretches of a recording: runs of windows below `thresholdDb`, as {start, end, duration} in
 * seconds, longest first is not implied — they come in time order.
 */
export function silences(pcm, { windowMs = LEVEL_WINDOW_MS, thresholdDb = SILENCE_DB, rate = RATE } = {}) {
  const dbs = levels(pcm, windowMs, rate);
  const found = [];
  let start = -1;
  for (let w = 0; w <= dbs.length; w++) {
    const silent = w < dbs.length && dbs[w] < thresholdDb;
    if (silent && start < 0) start = w;
    if (!silent && start >= 0) {
      const s = (start * windowMs) / 1000;
      const e = (w * windowMs) / 1000;
      found.push({ start: s, end: e, duration: +(e - s).toFixed(3) });
      start = -1;
    }
  }
  return found;
}

/** Share of the windows between `from` and `to` (seconds) that are not silent. */
export function audibleShare(pcm, from = 0, to = Infinity, { windowMs = LEVEL_WINDOW_MS, thresholdDb = SILENCE_DB, rate = RATE } = {}) {
  const dbs = levels(pcm, windowMs, rate);
  const first = Math.max(0, Math.floor((from * 1000) / windowMs));
  const last = Math.min(dbs.length, Math.ceil((to * 1000) / windowMs));
  if (last <= first) return 0;
  let audible = 0;
  for (let w = first; w < last; w++) if (dbs[w] >= thresholdDb) audible++;
  return audible / (last - first);
}

/** Loudness envelope: RMS of consecutive steps of `stepMs`. */
export function envelope(pcm, stepMs = ENVELOPE_STEP_MS, rate = RATE) {
  const size = Math.round((rate * stepMs) / 1000);
  const count = Math.floor(pcm.length / size);
  const out = new Float64Array(count);
  for (let s = 0; s < count; s++) {
    let sum = 0;
    for (let i = s * size; i < (s + 1) * size; i++) sum += (pcm[i] / 32768) ** 2;
    out[s] = Math.sqrt(sum / size);
  }
  return out;
}

function correlation(a, aStart, b, bStart, length) {
  if (aStart < 0 || bStart < 0 || aStart + length > a.length || bStart + length > b.length) return -1;
  let ma = 0;
  let mb = 0;
  for (let i = 0; i < length; i++) {
    ma += a[aStart + i];
    mb += b[bStart + i];
  }
  ma /= length;
  mb /= length;
  let num = 0;
  let da = 0;
  let db = 0;
  for (let i = 0; i < length; i++) {
    const x = a[aStart + i] - ma;
    const y = b[bStart + i] - mb;
    num += x * y;
    da += x * x;
    db += y * y;
  }
  return da > 0 && db > 0 ? num / Math.sqrt(da * db) : -1;
}

/**
 * Which of `tracks` ({id, envelope}) sounds in the recording's envelope at `atSec`, and where: the track and
 * position whose envelope best matches `windowSec` of the recording. `near` ({id: position}) limits the
 * search to ± `searchSec` around expected positions; without it, each whole track is searched.
 */
export function identify(recording, atSec, tracks, { windowSec = 3, searchSec = 3, near = null, stepMs = ENVELOPE_STEP_MS } = {}) {
  const perSec = 1000 / stepMs;
  const start = Math.round(atSec * perSec);
  const length = Math.round(windowSec * perSec);
  let best = { id: null, position: null, score: -1 };
  for (const track of tracks) {
    const expected = near?.[track.id];
    const from = expected === undefined ? 0 : Math.max(0, Math.round((expected - searchSec) * perSec));
    const to = expected === undefined ? track.envelope.length - length : Math.round((expected + searchSec) * perSec);
    for (let offset = from; offset <= to; offset++) {
      const score = correlation(recording, start, track.envelope, offset, length);
      if (score > best.score) best = { id: track.id, position: offset / perSec, score };
    }
  }
  return best;
}
