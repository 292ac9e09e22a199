// The judgement of a listening run must tell a dropout from a rest written into the music, a deliberate
// silence from an unexpected one, and a player showing the wrong track.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { judgeRun, listeningTrack } from './soak_analysis.mjs';
import { RATE } from './sound.mjs';
import { concat, tone } from './sound_fixtures.mjs';

const silence = (seconds) => new Int16Array(Math.round(seconds * RATE));
// Track A has a rest of 0.4 s at 4 s; track B has none and another rhythm.
const trackA = concat(tone(4, { pulse: 1.7 }), silence(0.4), tone(15.6, { pulse: 1.7 }));
const trackB = tone(20, { freq: 330, pulse: 2.9 });
const tracks = [listeningTrack({ title: 'A', file: '/a.mp3', pcm: trackA }), listeningTrack({ title: 'B', file: '/b.mp3', pcm: trackB })];

/**
 * A run where play is pressed at 1 s and track A sounds from 2 s, with `dropout` seconds of silence cut
 * into the recording at 9 s (A's position 7 s) when given; the page is read every half second.
 */
function run({ dropout = 0, shown = 'A', deliberate = [], playing = '/a.mp3', changes = [], playingFrom = null } = {}) {
  const heard = dropout ? concat(trackA.subarray(0, 7 * RATE), silence(dropout), trackA.subarray(7 * RATE)) : trackA;
  const pcm = concat(silence(2), heard.subarray(0, 14 * RATE));
  const samples = [];
  for (let rec = 2; rec <= 15.5; rec += 0.5) {
    // The page's clock stands still through the dropout, as a stalled deck's does.
    const position = rec - 2 - Math.max(0, Math.min(dropout, rec - 9));
    // From `playingFrom.rec` on, the page plays `playingFrom.file` (at the same position) under the same title.
    const file = playingFrom && rec >= playingFrom.rec ? playingFrom.file : playing;
    samples.push({ rec, title: shown, showsPlaying: true, sounding: [{ file, time: position }] });
  }
  return judgeRun({ pcm, samples, deliberate, changes, tracks, crossfadeSec: 3, playPressed: 1 });
}

test('silences are judged by what caused them', () => {
  const cases = [
    { name: 'the music\'s own rest, and the wait for the first sound', run: {}, unexpected: 0, rests: 1 },
    { name: 'a dropout inside the track', run: { dropout: 0.8 }, unexpected: 1, rests: 1 },
    { name: 'the same dropout while the listener seeks', run: { dropout: 0.8, deliberate: [[8.5, 10.5]] }, unexpected: 0, rests: 1 },
  ];
  for (const c of cases) {
    const report = run(c.run);
    assert.equal(report.unexpectedSilences.length, c.unexpected, `${c.name}: ${JSON.stringify(report.unexpectedSilences)}`);
    assert.equal(report.musicRests, c.rests, c.name);
    assert.ok(Math.abs(report.firstSound - 2) <= 0.05, `${c.name}: first sound at ${report.firstSound}`);
  }
  const dropout = run({ dropout: 0.8 }).unexpectedSilences[0];
  assert.ok(Math.abs(dropout.start - 9) <= 0.1 && Math.abs(dropout.duration - 0.8) <= 0.1, JSON.stringify(dropout));
});

test('a player showing another track than the one sounding is caught', () => {
  assert.deepEqual(run().disagreements, []);
  assert.ok(run().agreementChecks > 5);
  const wrong = run({ shown: 'B' });
  assert.equal(wrong.disagreements.length, wrong.agreementChecks);
  assert.equal(wrong.disagreements[0].heard, 'A');
  // A deck that says it plays B while A sounds.
  const misled = run({ shown: 'B', playing: '/b.mp3' });
  assert.ok(misled.agreementChecks > 5);
  assert.equal(misled.disagreements.length, misled.agreementChecks);
  assert.ok(misled.disagreements.every((d) => d.heard === 'A' && d.playing === 'B'), JSON.stringify(misled.disagreements[0]));
});

test('only the last reading before a change may show the outgoing title over the incoming deck alone', () => {
  // The title moves on to B at 16.6 s, 1.1 s after the page was last read (at 15.5 s).
  const change = { doneAt: 16.6, from: 'A', to: 'B' };
  const cases = [
    { name: 'the reading just before the title moves on', from: 15.5, disagreements: [] },
    { name: 'two readings of B alone under the title A', from: 15, disagreements: [15] },
    { name: 'B alone for seconds under the title A', from: 13, disagreements: [13, 13.5, 14, 14.5, 15] },
  ];
  for (const c of cases) {
    const report = run({ changes: [change], playingFrom: { rec: c.from, file: '/b.mp3' } });
    assert.deepEqual(
      report.disagreements.map((d) => d.at),
      c.disagreements,
      `${c.name}: ${JSON.stringify(report.disagreements)}`,
    );
  }
});
