// What a shop hears over many track changes: the real host plays a three-track playlist on repeat while
// the sound of its private PulseAudio sink is recorded, then the recording is analysed — silences, every
// change heard as an overlap of the two tracks, and the track and position the player shows against
// what sounds.
//
// Quick form (CTest `e2e_soak`, in `make test`): each track is moved to about 10 s before its end, the
// crossfades run at their real speed; the window is visible for the first half and hidden for the second,
// and the web process is killed in the middle. Long form (`make soak`): CALMERIA_SOAK_MINUTES=30 leaves
// the player alone, without seeking, and prints the figures.

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { after, before, test } from 'node:test';
import { AudioSink, DrivenHost, TestHome, settings, sleep, waitUntil } from './harness.mjs';
import { CATALOGUE, PLAY_IN_ORDER, STORAGE_KEYS, buttonLabelled, clickButton, openPlaylist, waitForSound } from './player_page.mjs';
import { judgeRun, loadTracks } from './soak_analysis.mjs';
import { SinkRecorder } from './sound.mjs';

const SOAK_MINUTES = Number(process.env.CALMERIA_SOAK_MINUTES ?? 0);
const LONG = SOAK_MINUTES > 0;
const CHANGES = 12;
/** Where each track is moved to, before its end, in the quick form. */
const LEAD_S = 10;
const CROSSFADE_S = 3;
/** A move of a playing track is heard again within this time (a stalled start is loaded again within a second). */
const SEEK_HEARD_WITHIN_S = 2.5;

const webPublic = resolve(import.meta.dirname, '..', '..', 'web', 'public');
const TRIO = [CATALOGUE[0], CATALOGUE[1], CATALOGUE[2]];
const PLAYLIST = { id: 'soak-trio', name: 'Trio du soir' };

let audio;
before(async () => {
  audio = await AudioSink.start();
});
after(() => audio?.stop());

/**
 * What the page shows and plays now: the title in the player bar, whether it shows "playing", and both
 * decks. Read through the host, which still reaches the page after its web process was replaced.
 */
function pageState(host) {
  return host.evaluate(`
    const title = document.querySelector('.player-track__title')?.textContent ?? null;
    const decks = [...document.querySelectorAll('audio[data-deck]')].map((d) => ({ deck: d.dataset.deck,
      file: d.dataset.file ?? null, paused: d.paused, time: d.currentTime, duration: d.duration }));
    const play = document.querySelector('.player-button--play')?.getAttribute('aria-label') ?? '';
    return { at: Date.now(), title, decks, showsPlaying: play.startsWith('Mettre en pause'),
      sounding: decks.filter((d) => !d.paused) };`);
}

/** The web process of the host `pid`: the WebKitWebProcess among its descendants. */
function webProcessOf(pid) {
  const parentOf = (child) => {
    try {
      return Number(readFileSync(`/proc/${child}/stat`, 'utf8').replace(/^.*\) /, '').split(' ')[1]);
    } catch {
      return 0;
    }
  };
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    let comm = '';
    try {
      comm = readFileSync(`/proc/${entry}/comm`, 'utf8').trim();
    } catch {
      continue;
    }
    if (!comm.startsWith('WebKitWebProces')) continue;
    for (let p = Number(entry), hops = 0; p > 1 && hops < 10; p = parentOf(p), hops++) if (p === pid) return Number(entry);
  }
  return null;
}

/** Retries a read of the page that fails while the page is being reloaded. */
async function whenReachable(host, read, description) {
  return waitUntil(description, async () => {
    try {
      return await read();
    } catch {
      return null;
    }
  }, { timeoutMs: 60_000, intervalMs: 250 });
}

/**
 * Moves the sounding track to `LEAD_S` before its end the way a listener does: a click on the player bar's
 * progress bar at that place, so the move takes the player's own road to the deck. The page then watches
 * the deck itself for the moment it plays on from its new place: moving from one look to the next (looks
 * at least 100 ms apart), not merely past it (a stalled deck runs a second on at once and then stands
 * still). It looks on every media event and every 25 ms, so the moment is the deck's own and not delayed
 * by the round trips of the test's reads, which grow long on a loaded machine.
 */
function seekNearEnd(host) {
  return host.evaluate(`
    const deck = [...document.querySelectorAll('audio[data-deck]')].find((d) => !d.paused && d.duration > 0);
    const bar = document.querySelector('[role="slider"][aria-label="Progression de la piste"]');
    if (!deck || !bar) return null;
    /* The bar's own length: until the deck has told the player its duration, the bar measures the track's
       length from the catalogue, and a click lands at that share of it, not of the deck's. */
    const length = Number(bar.getAttribute('aria-valuemax'));
    if (!(length > ${LEAD_S})) return null;
    const target = length - ${LEAD_S};
    const { left, top, width, height } = bar.getBoundingClientRect();
    if (!(width > 0)) return null;
    const at = Date.now();
    const watch = { playingOnAt: null, landed: null };
    window.__soakSeekWatch = watch;
    let earlier = null;
    const events = ['timeupdate', 'playing', 'seeked'];
    /* One look: true once the deck has played on (or a newer move took over the watch). */
    const look = () => {
      if (watch.playingOnAt !== null || window.__soakSeekWatch !== watch) return true;
      const now = Date.now();
      const time = deck.paused ? null : deck.currentTime;
      if (time === null) {
        earlier = null;
      } else if (earlier === null) {
        earlier = { at: now, time };
      } else if (now - earlier.at >= 100) {
        if (earlier.time > target + 0.05 && time > earlier.time + 0.05) {
          watch.playingOnAt = now;
          watch.landed = time;
          return true;
        }
        earlier = { at: now, time };
      }
      return false;
    };
    const onMediaEvent = () => {
      if (look()) for (const type of events) deck.removeEventListener(type, onMediaEvent);
    };
    const poll = () => {
      if (!look()) setTimeout(poll, 25);
    };
    for (const type of events) deck.addEventListener(type, onMediaEvent);
    const clientX = left + (width * target) / length;
    bar.dispatchEvent(new MouseEvent('click', { bubbles: true, clientX, clientY: top + height / 2 }));
    poll();
    return { at, deck: deck.dataset.deck, target };`);
}

test(`continuous playback: ${LONG ? `${SOAK_MINUTES} minutes left alone` : `${CHANGES} track changes, window shown then hidden, web process killed midway`}`, {
  timeout: LONG ? (SOAK_MINUTES + 5) * 60_000 : 20 * 60_000,
}, async () => {
  const home = new TestHome(audio);
  const artefacts = join(settings.artefacts, 'soak');
  mkdirSync(artefacts, { recursive: true });
  const recorder = await SinkRecorder.start(audio, join(artefacts, 'sink.s16'));
  let host = null;
  const samples = []; // page states over time
  const deliberate = []; // [from, to] seconds of the recording where silence is expected
  const changes = []; // {doneAt (recording seconds), from, to}
  let playPressed = 0;
  const seekMisses = []; // seeks that landed far past their target
  const seekSilences = []; // seconds from each move of a playing track to its playing on, as the page reports it
  let pcm = null;
  try {
    host = await DrivenHost.start(home, { name: 'soak' });
    const { session } = host;
    await session.execute(
      'localStorage.setItem(arguments[0], JSON.stringify([arguments[1]]));',
      STORAGE_KEYS.userPlaylists,
      { ...PLAYLIST, description: '', cover: null, trackIds: TRIO.map((t) => t.id), createdAt: Date.now() },
    );
    await openPlaylist(session, PLAYLIST);
    playPressed = recorder.at(Date.now());
    await clickButton(session, PLAY_IN_ORDER);
    await waitForSound(session, 'the playlist to play');
    await clickButton(session, 'Répétition désactivée');
    await buttonLabelled(session, 'Répéter la playlist');
    const startedAt = Date.now();

    const sample = async () => {
      const state = await whenReachable(host, () => pageState(host), 'the page');
      state.rec = recorder.at(state.at);
      samples.push(state);
      return state;
    };
    let last = await sample();
    let windowHidden = false;
    let killed = false;

    if (LONG) {
      const end = startedAt + SOAK_MINUTES * 60_000;
      while (Date.now() < end) {
        await sleep(1000);
        const state = await sample();
        if (state.title !== last.title) changes.push({ doneAt: state.rec, from: last.title, to: state.title });
        last = state;
      }
    } else {
      while (changes.length < CHANGES) {
        const n = changes.length;
        if (!windowHidden && n >= CHANGES / 2) {
          await host.closeWindow();
          assert.equal((await host.windowState()).visible, false, 'the window is hidden');
          windowHidden = true;
        }
        if (!killed && n === 3) {
          // Midway through a track: the page dies; the host reloads it and the music must come back.
          const webProcess = webProcessOf(host.pid);
          assert.ok(webProcess, 'the web process of the host is found');
          const before = await sample();
          const killedAt = Date.now();
          process.kill(webProcess, 'SIGKILL');
          await sleep(500);
          const back = await whenReachable(host, async () => {
            const state = await pageState(host);
            return state.sounding.length > 0 && state.sounding[0].time > 0 ? state : null;
          }, 'the music to come back after the web process was killed');
          back.rec = recorder.at(back.at);
          samples.push(back);
          deliberate.push([recorder.at(killedAt) - 0.5, recorder.at(back.at) + 1]);
          assert.equal(back.title, before.title, 'the same track comes back');
          const position = Math.max(...back.sounding.map((d) => d.time));
          const was = Math.max(...before.sounding.map((d) => d.time));
          assert.ok(Math.abs(position - was) < 15, `it comes back near where it was (${was.toFixed(1)} s → ${position.toFixed(1)} s)`);
          killed = true;
          last = back;
        }
        const seek = await whenReachable(host, () => seekNearEnd(host), 'a sounding deck to move near its end');
        // The silence of a seek is the listener's own doing; it lasts until the deck plays on from its new
        // place, as the page's own watch saw it.
        const watched = await waitUntil('the moved deck to play on', async () => {
          // Read the page meanwhile too: the judge places the music's own quiet moments from these readings.
          await sample();
          const watch = await host.evaluate('return window.__soakSeekWatch ?? null;').catch(() => null);
          return watch && watch.playingOnAt !== null ? watch : null;
        }, { timeoutMs: 15_000, intervalMs: 100 });
        const movedAt = recorder.at(watched.playingOnAt);
        const seekSilence = movedAt - recorder.at(seek.at);
        seekSilences.push(+seekSilence.toFixed(2));
        // WebKitGTK now and then lands a seek of a playing deck far past its target, at the very end of the
        // file: that track then ends without the time a crossfade needs, and the change is an abrupt one.
        const landed = watched.landed;
        const missed = landed > seek.target + 3;
        if (missed) seekMisses.push({ at: +movedAt.toFixed(2), target: +seek.target.toFixed(2), landed: +landed.toFixed(2) });
        assert.ok(seekSilence < SEEK_HEARD_WITHIN_S, `a moved track plays on within ${SEEK_HEARD_WITHIN_S} s (${seekSilence.toFixed(2)} s)`);
        deliberate.push([recorder.at(seek.at) - 0.5, movedAt + 0.3]);
        // The change: the title shown moves on within the lead time and the crossfade.
        const changed = await waitUntil('the next track', async () => {
          const state = await sample();
          return state.title !== last.title ? state : null;
        }, { timeoutMs: (LEAD_S + CROSSFADE_S + 15) * 1000, intervalMs: 200 });
        changes.push({ doneAt: changed.rec, from: last.title, to: changed.title, ...(missed ? { abrupt: true } : {}) });
        last = changed;
        // Let the new track be heard a few seconds on its own before the next move.
        await sleep(5000);
        await sample();
      }
    }
    assert.ok(host.exitCode === null, 'the host is still running');
  } catch (error) {
    await host?.saveArtefacts();
    // WebDriver loses the page with its web process; the host still reaches the reloaded one.
    const page = await host?.evaluate(`const r = window.__calmeriaTestRecord;
      return { loadedAt: r?.loadedAt, now: Date.now(), errors: r?.consoleErrors,
        media: (r?.media ?? []).slice(-12).map((m) => [m.at, m.type, m.deck, m.decks.map((d) => [d.deck, d.paused, +Number(d.time).toFixed(2)])]),
        decks: [...document.querySelectorAll('audio[data-deck]')].map((d) => [d.dataset.deck, d.paused, d.currentTime, d.readyState, d.error?.code ?? null]),
        player: localStorage.getItem('calmeria:player')?.slice(0, 300) };`).catch((e) => e.message);
    console.error(`[soak] page through the host: ${JSON.stringify(page, null, 1)}`);
    throw error;
  } finally {
    pcm = await recorder.stop();
    await host?.stop();
    home.remove();
  }

  // ---- what was heard --------------------------------------------------------------------------
  const catalogue = TRIO.map(({ title, file }) => ({ title, file }));
  const run = { samples, deliberate, changes, crossfadeSec: CROSSFADE_S, playPressed, catalogue };
  writeFileSync(join(artefacts, 'run.json'), JSON.stringify(run));
  const report = judgeRun({ ...run, pcm, tracks: loadTracks(catalogue, webPublic) });
  report.seekMisses = seekMisses;
  report.seekSilences = seekSilences;
  writeFileSync(join(artefacts, 'report.json'), JSON.stringify(report, null, 1));
  console.log(`[soak] ${JSON.stringify({ ...report, changes: report.changes.length })}`);
  for (const change of report.changes) console.log(`[soak] change ${JSON.stringify(change)}`);
  try {
    execFileSync('sox', ['-t', 'raw', '-r', '8000', '-e', 'signed', '-b', '16', '-c', '1', join(artefacts, 'sink.s16'), join(artefacts, 'sink.wav')]);
  } catch {
    // the raw recording stays
  }

  assert.deepEqual(report.unexpectedSilences, [], 'no silence over 0.3 s but the deliberate ones and the music\'s own rests');
  assert.ok(changes.length >= (LONG ? 1 : CHANGES), `${changes.length} track changes`);
  // A change after a seek that landed at the file's end has no crossfade to judge; the silence rule above
  // still holds for it.
  if (!LONG) assert.ok(seekMisses.length <= CHANGES / 2, `most seeks land where they were asked: ${JSON.stringify(seekMisses)}`);
  for (const change of report.changes.filter((c) => !c.abrupt)) {
    assert.deepEqual(change.silentInFade, [], `music all through the crossfade into ${change.to}`);
    if (!LONG) assert.ok(change.overlapSeen, `both tracks play together during the change into ${change.to}`);
    assert.equal(change.heardBefore, change.from, `before the change into ${change.to}, ${change.from} is heard`);
    assert.equal(change.heardAfter, change.to, `after the change, ${change.to} is heard`);
  }
  assert.ok(report.agreementChecks > 0, 'the shown track was compared with the sound');
  assert.deepEqual(report.disagreements, [], 'the shown track is the one heard, and the player shows it playing');
});
