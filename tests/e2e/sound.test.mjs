// The recording analysis must find what a listener would notice: a gap, and which track is playing.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { RATE, audibleShare, envelope, identify, silences } from './sound.mjs';
import { concat, tone } from './sound_fixtures.mjs';

test('a gap in the music is found with its length; quiet music is not silence', () => {
  const pcm = concat(tone(1), new Int16Array(RATE / 2), tone(1, { amp: 0.01 }), new Int16Array(RATE / 10), tone(1));
  const found = silences(pcm);
  assert.equal(found.length, 2);
  assert.ok(Math.abs(found[0].start - 1) <= 0.05 && Math.abs(found[0].duration - 0.5) <= 0.05, JSON.stringify(found[0]));
  assert.ok(Math.abs(found[1].duration - 0.1) <= 0.05, JSON.stringify(found[1]));
  assert.ok(Math.abs(audibleShare(pcm) - 3 / 3.6) < 0.03);
});

test('the sounding track and its position are told apart by their rhythm', () => {
  const a = tone(20, { pulse: 1.7 });
  const b = tone(20, { freq: 330, pulse: 2.9 });
  const tracks = [
    { id: 1, envelope: envelope(a) },
    { id: 2, envelope: envelope(b) },
  ];
  // The recording: 2 s of silence, then track 2 from its 5th second.
  const recording = envelope(concat(new Int16Array(2 * RATE), b.subarray(5 * RATE)));
  const heard = identify(recording, 4, tracks);
  assert.equal(heard.id, 2);
  assert.ok(Math.abs(heard.position - 7) < 0.1, `position ${heard.position}`);
  assert.ok(heard.score > 0.9);
});
