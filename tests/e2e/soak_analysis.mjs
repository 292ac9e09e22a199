// The judgement of a listening run: from the sink's recording and the page states read during the run,
// what a listener heard that they should not have — a silence the music itself does not have, a track
// change that did not sound like one, a player showing a track other than the one sounding.
//
// Kept apart from the run so that a saved run can be judged again:
//   node tests/e2e/soak_analysis.mjs <build>/e2e-artifacts/soak

import { readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { LEVEL_WINDOW_MS, SILENCE_DB, audibleShare, decodeMp3, envelope, identify, levels, readPcm, silences } from './sound.mjs';

/** Silences longer than this are heard as a gap. */
export const MAX_SILENCE_S = 0.3;
/** How far page times and recording times may still disagree once the output latency is known (polling). */
const TIMING_TOLERANCE_S = 0.15;
/** Music this close above the silence threshold, at the level it is played, counts as the music's own quiet. */
const QUIET_MARGIN_DB = 4;

/**
 * A catalogue track as the analysis needs it: its envelope, to recognise it, and its levels (a bar of
 * near-silence written into the music is not a dropout).
 */
export function listeningTrack({ title, file, pcm, rate = 8000 }) {
  return { id: title, file, duration: pcm.length / rate, envelope: envelope(pcm), levels: levels(pcm, LEVEL_WINDOW_MS, rate) };
}

export function loadTracks(catalogue, publicDir) {
  return catalogue.map((track) => listeningTrack({ title: track.title, file: track.file, pcm: decodeMp3(join(publicDir, track.file)) }));
}

/** The sample nearest before `rec` (or just after it when none is close before). */
function sampleAround(samples, rec) {
  let before = null;
  for (const sample of samples) {
    if (sample.rec <= rec) before = sample;
    else {
      if ((!before || rec - before.rec > 2) && sample.rec - rec <= 1) return sample;
      break;
    }
  }
  return before && rec - before.rec <= 2 ? before : null;
}

/**
 * Where each sounding deck's file is heard at recording second `rec`, from the nearest page state: the
 * deck's own clock runs ahead of the loudspeaker by the output `latency`.
 */
export function soundingAt(samples, tracksByFile, rec, latency = 0) {
  const sample = sampleAround(samples, rec);
  if (!sample) return null;
  return sample.sounding
    .filter((deck) => tracksByFile.has(deck.file))
    .map((deck) => ({ track: tracksByFile.get(deck.file), position: deck.time + (rec - sample.rec) - latency }));
}

/** The loudest level of `track` between two positions, leaving out `trim` seconds at each end. */
function loudestBetween(track, from, to, trim = TIMING_TOLERANCE_S) {
  const first = Math.max(0, Math.floor(((from + trim) * 1000) / LEVEL_WINDOW_MS));
  const last = Math.min(track.levels.length, Math.ceil(((to - trim) * 1000) / LEVEL_WINDOW_MS));
  let loudest = -Infinity;
  for (let w = first; w < last; w++) loudest = Math.max(loudest, track.levels[w]);
  return last > first ? loudest : -Infinity;
}

/**
 * Whether the music itself is (nearly) silent over `gap` at the level it is played (`gainDb` from file to
 * recording): every sounding deck is quiet there, or is in its last `crossfadeSec` (fading out), and at
 * least one is quiet.
 */
export function explainedByMusic(gap, samples, tracksByFile, { crossfadeSec, latency = 0, gainDb = 0, heardEnvelope = null }) {
  const decks = soundingAt(samples, tracksByFile, gap.start, latency);
  if (!decks || decks.length === 0) return false;
  let quiet = false;
  for (const deck of decks) {
    const { track } = deck;
    // The latency is not the same in every web process: where one deck plays alone, its place is read off
    // the sound just before the gap.
    const position = decks.length === 1 && heardEnvelope ? heardPosition(heardEnvelope, gap, track, deck.position) : deck.position;
    if (loudestBetween(track, position, position + gap.duration) + gainDb <= SILENCE_DB + QUIET_MARGIN_DB) quiet = true;
    else if (position < track.duration - crossfadeSec - TIMING_TOLERANCE_S) return false;
  }
  return quiet;
}

/**
 * Where `track` is heard at the start of `gap`, matched on the three seconds before it or after it
 * (whichever matches better), near the `expected` position.
 */
function heardPosition(heardEnvelope, gap, track, expected) {
  const match = (rec, offset) => {
    const heard = identify(heardEnvelope, rec, [track], { windowSec: 3, near: { [track.id]: expected + offset }, searchSec: 1.5 });
    return { score: heard.score, position: heard.position - offset };
  };
  const before = match(gap.start - 3, -3);
  const after = match(gap.end, gap.duration);
  const best = before.score >= after.score ? before : after;
  return best.score >= 0.7 ? best.position : expected;
}

/**
 * How the recording relates to the files, from the page states where one deck plays alone: the output
 * latency (how far the heard position trails the deck's clock) and the gain from file to recording, each
 * the median over up to `probes` states.
 */
export function calibrate(pcm, heardEnvelope, samples, tracksByFile, { probes = 40 } = {}) {
  const alone = samples.filter((s) => s.sounding.length === 1 && s.sounding[0].time > 6 && tracksByFile.has(s.sounding[0].file));
  const step = Math.max(1, Math.floor(alone.length / probes));
  const recLevels = levels(pcm);
  const lags = [];
  const gains = [];
  for (let i = 0; i < alone.length; i += step) {
    const s = alone[i];
    const track = tracksByFile.get(s.sounding[0].file);
    const heard = identify(heardEnvelope, s.rec - 2, [track], { windowSec: 2, near: { [track.id]: s.sounding[0].time - 2 }, searchSec: 2 });
    if (heard.score < 0.9) continue;
    const lag = s.sounding[0].time - 2 - heard.position;
    lags.push(lag);
    // Level differences over the matched stretch, where both are clearly audible.
    for (let k = 0; k < 40; k++) {
      const rec = recLevels[Math.floor(((s.rec - 2) * 1000) / LEVEL_WINDOW_MS) + k];
      const file = track.levels[Math.floor((heard.position * 1000) / LEVEL_WINDOW_MS) + k];
      if (rec > SILENCE_DB + 10 && file > SILENCE_DB + 10) gains.push(rec - file);
    }
  }
  const median = (values) => (values.length ? values.sort((a, b) => a - b)[Math.floor(values.length / 2)] : 0);
  return { latency: median(lags), gainDb: median(gains), probes: lags.length };
}

/** The first sound in the recording at or after `fromSec`. */
export function firstSoundAfter(pcm, fromSec, rate = 8000) {
  const dbs = levels(pcm, LEVEL_WINDOW_MS, rate);
  for (let w = Math.max(0, Math.floor((fromSec * 1000) / LEVEL_WINDOW_MS)); w < dbs.length; w++) {
    if (dbs[w] >= SILENCE_DB) return (w * LEVEL_WINDOW_MS) / 1000;
  }
  return pcm.length / rate;
}

/** Another track is taken for the one heard only when it matches the recording better by this much. */
const DECISIVE_MARGIN = 0.1;

/**
 * Which track sounds at `rec`, each track compared at the position the page gives it. A stretch with little
 * shape (a fade, a steady pad) matches any other such stretch nearly as well as the right one: the track the
 * page plays (`playingId`) counts as heard unless another matches decisively better.
 */
function heardAt(heardEnvelope, rec, tracks, expected, windowSec, playingId) {
  const near = {};
  for (const track of tracks) near[track.id] = expected;
  const best = identify(heardEnvelope, rec, tracks, { windowSec, near, searchSec: 1 });
  const playing = tracks.find((track) => track.id === playingId);
  if (!playing || best.id === playingId) return best;
  const own = identify(heardEnvelope, rec, [playing], { windowSec, near, searchSec: 1 });
  return best.score - own.score < DECISIVE_MARGIN ? own : best;
}

/**
 * Judges a run. `samples`: page states with `rec` (recording seconds), `title`, `showsPlaying` and
 * `sounding` decks ({file, time}); `deliberate`: [from, to] recording seconds where silence is expected
 * (a seek, a killed web process); `changes`: {doneAt (recording seconds the title moved on), from, to};
 * `playPressed`: when play was pressed — the silence before the first sound is not judged.
 */
export function judgeRun({ pcm, samples, deliberate, changes, tracks, crossfadeSec, playPressed, rate = 8000 }) {
  const firstSound = firstSoundAfter(pcm, playPressed, rate);
  const tracksByFile = new Map(tracks.map((track) => [track.file, track]));
  const heardEnvelope = envelope(pcm);
  const lastSample = samples.at(-1)?.rec ?? pcm.length / rate;
  const isDeliberate = (gap) => deliberate.some(([from, to]) => gap.start >= from && gap.end <= to);

  const calibration = calibrate(pcm, heardEnvelope, samples, tracksByFile);
  const { latency } = calibration;
  const musicAlone = (gap) => explainedByMusic(gap, samples, tracksByFile, { crossfadeSec, ...calibration, heardEnvelope });

  const all = silences(pcm).filter((gap) => gap.end > firstSound && gap.start < lastSample);
  const heardGaps = all.filter((gap) => gap.duration > MAX_SILENCE_S);
  const musicRests = heardGaps.filter((gap) => !isDeliberate(gap) && musicAlone(gap));
  const unexpected = heardGaps.filter((gap) => !isDeliberate(gap) && !musicRests.includes(gap));

  const byTitle = (title) => tracks.find((track) => track.id === title);
  const changeReport = changes.map((change) => {
    // The fade is heard from when the incoming deck starts (it moves on a little after the last sample
    // of the outgoing deck's end, when the title changes).
    const incomingFile = byTitle(change.to)?.file;
    const lastSeen = samples.findLast((s) => s.rec <= change.doneAt + 0.01 && s.rec > change.doneAt - crossfadeSec - 3 && s.sounding.some((d) => d.file === incomingFile));
    const fadeAt = (lastSeen ? lastSeen.rec - lastSeen.sounding.find((d) => d.file === incomingFile).time : change.doneAt - crossfadeSec) + latency;
    const fadeEnd = Math.max(change.doneAt + latency, fadeAt + crossfadeSec);
    // Any silent moment inside the crossfade must be the music's own quiet.
    const fadeSilences = all.filter((gap) => gap.end > fadeAt && gap.start < fadeEnd);
    const silentInFade = fadeSilences.filter((gap) => !isDeliberate(gap) && !musicAlone(gap));
    const outgoing = (soundingAt(samples, tracksByFile, fadeAt - 2.5, latency) ?? []).find((deck) => deck.track === byTitle(change.from));
    const incoming = (soundingAt(samples, tracksByFile, fadeEnd + 0.3, latency) ?? []).find((deck) => deck.track === byTitle(change.to));
    const before = outgoing ? heardAt(heardEnvelope, fadeAt - 2.5, tracks, outgoing.position, 2, change.from) : { id: null };
    const afterFade = incoming ? heardAt(heardEnvelope, fadeEnd + 0.3, tracks, incoming.position, 2, change.to) : { id: null };
    const overlapSeen = samples.some((s) => s.sounding.length === 2 && s.rec < change.doneAt && s.rec > change.doneAt - crossfadeSec - 1);
    return {
      ...change,
      fadeAt: +fadeAt.toFixed(2),
      heardBefore: before.id,
      heardAfter: afterFade.id,
      audibleDuringFade: +audibleShare(pcm, fadeAt, fadeEnd).toFixed(3),
      silentInFade,
      overlapSeen,
    };
  });

  // The track shown against the sound, wherever one deck plays alone, away from deliberate silences and
  // from the instant between the outgoing deck's end and the title moving on: the page is read about once a
  // second, so the last reading before a change may fall in that instant, however far from the change it is.
  const lastBeforeChange = new Set(changes.map((change) => samples.findLast((s) => s.rec < change.doneAt)).filter(Boolean));
  const agreements = samples
    .filter((s) => s.sounding.length === 1 && s.title && s.sounding[0].time > 4 && tracksByFile.has(s.sounding[0].file))
    .filter((s) => !deliberate.some(([from, to]) => s.rec >= from - 3 && s.rec <= to + 3))
    .filter((s) => !lastBeforeChange.has(s) && !changes.some((change) => Math.abs(s.rec - change.doneAt) < 1))
    .map((s) => {
      const playing = tracksByFile.get(s.sounding[0].file).id;
      const heard = heardAt(heardEnvelope, s.rec - 2.5, tracks, s.sounding[0].time - 2.5 - latency, 2.5, playing);
      return { at: +s.rec.toFixed(1), shown: s.title, playing, heard: heard.id, showsPlaying: s.showsPlaying };
    });

  return {
    recordedSeconds: +(pcm.length / rate).toFixed(1),
    firstSound: +firstSound.toFixed(2),
    outputLatency: +latency.toFixed(3),
    gainDb: +calibration.gainDb.toFixed(1),
    audibleShare: +audibleShare(pcm, firstSound, lastSample).toFixed(4),
    silencesOver300ms: heardGaps.length,
    musicRests: musicRests.length,
    deliberateSilences: heardGaps.filter(isDeliberate),
    unexpectedSilences: unexpected,
    longestUnexpectedSilence: unexpected.reduce((m, g) => Math.max(m, g.duration), 0),
    changes: changeReport,
    agreementChecks: agreements.length,
    disagreements: agreements.filter((a) => a.shown !== a.heard || a.playing !== a.shown || !a.showsPlaying),
  };
}

// Judging a saved run again: node tests/e2e/soak_analysis.mjs <artefacts>/soak
if (import.meta.url === `file://${process.argv[1]}`) {
  const dir = resolve(process.argv[2] ?? 'build/e2e-artifacts/soak');
  const run = JSON.parse(readFileSync(join(dir, 'run.json'), 'utf8'));
  const tracks = loadTracks(run.catalogue, resolve(import.meta.dirname, '..', '..', 'web', 'public'));
  const report = judgeRun({ ...run, pcm: readPcm(join(dir, 'sink.s16')), tracks });
  console.log(JSON.stringify(report, null, 1));
}
