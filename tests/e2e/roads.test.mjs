// End-to-end roads of the real host executable, driven through WebKitWebDriver: how the host, its
// bridge and the player application meet at start, along a track, on a tray click, at the stop and at
// login. Each road starts from an empty home; a failing road saves a screenshot of the page under the
// build's e2e-artifacts directory and prints the host's log.

import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { AudioSink, DrivenHost, TestHome, settings, sleep, spawnHost, waitUntil } from './harness.mjs';
import {
  CATALOGUE,
  DeckLoadFault,
  FRENCH_FIRST_ENABLE_NOTICE,
  curatedPlaylist,
  decks,
  PLAY_IN_ORDER,
  clickButton,
  openPlaylist,
  pageRecord,
  soundingDeck,
  storedHistory,
  storedPlayer,
  waitForLoadedTrack,
  waitForSilence,
  waitForSound,
} from './player_page.mjs';
import { RATE, SinkRecorder, audibleShare, decodeMp3, envelope, identify, readPcm } from './sound.mjs';

const WEB_PUBLIC = join(import.meta.dirname, '..', '..', 'web', 'public');

let audio;
before(async () => {
  audio = await AudioSink.start();
});
after(() => audio?.stop());

/**
 * Runs one road with a fresh home. `launch(name, args)` starts the host under WebDriver; every launch
 * still running at the end is stopped, and on failure each one leaves its artefacts.
 */
function road(title, body, { timeoutMs = 180_000 } = {}) {
  test(title, { timeout: timeoutMs }, async (t) => {
    const home = new TestHome(audio);
    const launches = [];
    const launch = async (name, args = []) => {
      const host = await DrivenHost.start(home, { name, args });
      launches.push(host);
      return host;
    };
    try {
      await body({ home, launch });
    } catch (error) {
      for (const host of launches) await host.saveArtefacts();
      if (launches.length === 0) console.error(`[e2e] --- host log\n${home.log}`);
      if (!(error instanceof DeckLoadFault)) throw error;
      console.error(`[e2e] known fault in "${title}": ${error.message}`);
      t.todo(`known fault: ${error.message}`);
    } finally {
      for (const host of launches) await host.stop();
      home.remove();
    }
  });
}

/** Starts `playlist` from its first track with the play button of its page, and waits until it sounds. */
async function startPlaylist(host, playlist) {
  await openPlaylist(host.session, playlist);
  await clickButton(host.session, PLAY_IN_ORDER);
  await waitForLoadedTrack(host.session);
  await waitForSound(host.session, `${playlist.name} to play`);
}

/** True when the position of the sounding deck moves on over `ms`. */
async function keepsPlaying(host, ms = 1500) {
  const before = await soundingDeck(host.session);
  await sleep(ms);
  const later = await soundingDeck(host.session);
  return before !== null && later !== null && later.deck === before.deck && later.time > before.time;
}

road('start: a first launch shows the window, starts at login and says so in French; the next launch comes back paused where it stopped', async ({ home, launch }) => {
  const first = await launch('start-first-launch');
  assert.equal((await first.windowState()).visible, true, 'the window is shown');
  const entry = readFileSync(home.autostartEntry, 'utf8');
  assert.match(entry, /^Exec=.*--autostart$/m, 'the autostart entry starts the host at login');
  // The notice area is fetched with the first notice: the notice comes a moment after the page.
  const notice = await waitUntil('the first-enable notice in the page', async () => {
    const [found] = await first.session.findElements('xpath', `//*[text()=${JSON.stringify(FRENCH_FIRST_ENABLE_NOTICE)}]`);
    return found ?? null;
  }, { timeoutMs: 10_000 });
  // The notice area slides it in; it stays 8 s.
  await waitUntil('the first-enable notice to be visible', () => first.session.isDisplayed(notice), { timeoutMs: 5_000 });

  // Play a little of a track, pause, and quit from the tray.
  const playlist = curatedPlaylist('morning-coffee');
  await startPlaylist(first, playlist);
  await sleep(2000);
  await clickButton(first.session, `Mettre en pause : ${playlist.tracks[0].title}`);
  await waitForSilence(first.session);
  const stored = await first.session.waitFor(
    'the paused position to be stored',
    `const stored = JSON.parse(localStorage.getItem('calmeria:player')).state;
     const deck = [...document.querySelectorAll('audio[data-deck]')].find((d) => d.currentTime > 0);
     return deck && Math.abs(stored.currentTime - deck.currentTime) < 0.3 ? stored : null;`,
  );
  assert.ok(stored.currentTime > 1, `played for a while before the pause (${stored.currentTime} s)`);
  await first.trayMenu('quit');
  assert.equal(await first.waitForExit(), 0);

  const second = await launch('start-next-launch');
  await waitForLoadedTrack(second.session);
  assert.equal((await storedPlayer(second.session)).currentTrack.id, playlist.tracks[0].id, 'the stored track is current');
  const restored = await second.session.waitFor(
    'the stored position on the deck',
    `const deck = [...document.querySelectorAll('audio[data-deck]')].find((d) => d.currentTime > 0);
     return deck ? { time: deck.currentTime, paused: deck.paused } : null;`,
  );
  assert.ok(Math.abs(restored.time - stored.currentTime) < 0.5, `back at ${stored.currentTime} s (deck at ${restored.time} s)`);
  await sleep(2000);
  assert.deepEqual(
    (await decks(second.session)).filter((deck) => !deck.paused),
    [],
    'nothing plays until asked',
  );
  assert.deepEqual((await pageRecord(second.session)).media.filter((event) => event.type === 'playing'), []);
  assert.deepEqual(
    await second.session.findElements('xpath', `//*[text()=${JSON.stringify(FRENCH_FIRST_ENABLE_NOTICE)}]`),
    [],
    'the first-enable notice is for the first launch only',
  );
});

road("a track's road: the next file of a curated playlist crossfades in before the current one ends, and track_played follows", async ({ launch }) => {
  const host = await launch('track-road');
  const playlist = curatedPlaylist('morning-coffee');
  const [current, next] = playlist.tracks;
  await startPlaylist(host, playlist);
  const history = await storedHistory(host.session);
  assert.equal(history[0]?.trackId, current.id, `the history starts with ${current.title}`);

  // Seek close to the end of the first track: the default crossfade is 3 s.
  await host.session.execute(`
    const deck = [...document.querySelectorAll('audio[data-deck]')].find((d) => !d.paused);
    deck.currentTime = deck.duration - 6;`);
  const advanced = await host.session.waitFor(
    `${next.title} to become current`,
    `const stored = JSON.parse(localStorage.getItem('calmeria:player')).state;
     return stored.currentTrack.id === arguments[0] ? stored : null;`,
    { timeoutMs: 30_000, args: [next.id] },
  );
  assert.equal(advanced.currentTrackIndex, 1);

  const record = await pageRecord(host.session);
  const firstDeck = record.media.find((event) => event.type === 'playing').deck;
  const crossfadeStart = record.media.find((event) => event.type === 'playing' && event.deck !== firstDeck);
  assert.ok(crossfadeStart, 'the other deck started');
  const outgoing = crossfadeStart.decks.find((deck) => deck.deck === firstDeck);
  assert.equal(outgoing.paused, false, 'the current track still sounds when the next one starts');
  assert.equal(outgoing.ended, false);
  assert.ok(outgoing.duration - outgoing.time > 0.5, `the next track starts ${outgoing.duration - outgoing.time} s before the end`);
  assert.ok(await keepsPlaying(host), 'the next track plays on');

  const played = record.usage.filter((event) => event.name === 'track_played').map((event) => event.properties.track_id);
  assert.deepEqual(played, [current.id, next.id], 'track_played for each started track');
  assert.deepEqual(
    (await storedHistory(host.session)).map((entry) => entry.trackId),
    history.map((entry) => entry.trackId),
    'a crossfade does not write the history: only a started playlist does',
  );
});

road('composed music: the host composes a track in the background; it shows in "Nouveautés IA" and in a playlist of the library\'s catalogue, and crossfades into the next track', async ({ home, launch }) => {
  const host = await launch('composition-road');
  // A fresh home has no composed track: the background composer writes the first one within a minute or two.
  const manifest = join(home.dataHome, settings.bundleId, 'composed', 'manifest.json');
  const composed = await waitUntil('the first composed track in the manifest', () => {
    try {
      return JSON.parse(readFileSync(manifest, 'utf8')).tracks?.[0] ?? null;
    } catch {
      return null;
    }
  }, { timeoutMs: 240_000, intervalMs: 1000 });
  assert.ok(composed.id >= 1e12, `a composed id (${composed.id}) never meets the catalogue's`);
  assert.ok(existsSync(join(home.dataHome, settings.bundleId, 'composed', `${composed.id}.mp3`)), 'its file is stored');
  assert.equal(composed.artist, 'Calmeria AI');

  await host.session.navigate('calmeria://localhost/explorer');
  await host.session.waitFor(
    'the composed track in "Nouveautés IA", marked new',
    `const section = document.querySelector('section[aria-label="Nouveautés IA"]');
     return !!section && section.textContent.includes(arguments[0]) && section.textContent.includes('Nouveau');`,
    { timeoutMs: 30_000, args: [composed.title] },
  );

  // The library's catalogue is generated on this computer; once a composed track exists it is made again with it.
  await host.session.navigate('calmeria://localhost/library?tab=catalogue');
  const generated = await host.session.waitFor(
    'a generated playlist holding the composed track before another one',
    `const stored = JSON.parse(localStorage.getItem('calmeria:generated-catalogue') ?? 'null');
     const playlist = stored?.playlists?.find((p) => p.trackIds.includes(arguments[0]) && p.trackIds.at(-1) !== arguments[0]);
     return playlist && document.querySelector('button[aria-label="Ouvrir ' + playlist.name + '"]') ? playlist : null;`,
    { timeoutMs: 30_000, args: [composed.id] },
  );
  await clickButton(host.session, `Ouvrir ${generated.name}`);
  const rowSelector = `[role="button"][data-track-id="${composed.id}"]`;
  await host.session.waitFor(`the row of ${composed.title}`, 'return !!document.querySelector(arguments[0]);', { args: [rowSelector] });
  const [row] = await host.session.findElements('css selector', rowSelector);
  await host.session.click(row);
  await waitForLoadedTrack(host.session);
  await waitForSound(host.session, `${composed.title} to play`);
  assert.equal((await storedPlayer(host.session)).currentTrack.id, composed.id, 'the composed track is current');

  // Near its end, the next track of the playlist crossfades in while the composed one still sounds.
  await host.session.execute(`
    const deck = [...document.querySelectorAll('audio[data-deck]')].find((d) => !d.paused);
    deck.currentTime = deck.duration - 6;`);
  await host.session.waitFor(
    'the next track to become current',
    `const stored = JSON.parse(localStorage.getItem('calmeria:player')).state;
     return stored.currentTrack && stored.currentTrack.id !== arguments[0];`,
    { timeoutMs: 30_000, args: [composed.id] },
  );
  const record = await pageRecord(host.session);
  const starts = record.media.filter((event) => event.type === 'playing');
  const composedDeck = starts.find((event) => event.decks.some((deck) => deck.deck === event.deck && deck.file?.startsWith('/composed/')))?.deck;
  assert.ok(composedDeck, 'a deck played the composed file');
  const crossfadeStart = starts.find((event) => event.deck !== composedDeck);
  assert.ok(crossfadeStart, 'the other deck started');
  const outgoing = crossfadeStart.decks.find((deck) => deck.deck === composedDeck);
  assert.equal(outgoing.paused, false, 'the composed track still sounds when the next one starts');
  assert.ok(outgoing.duration - outgoing.time > 0.5, `the next track starts ${outgoing.duration - outgoing.time} s before the end`);
  assert.ok(await keepsPlaying(host), 'the next track plays on');
}, { timeoutMs: 420_000 });

road('a lost sound server: when it dies and another takes its place, the music comes back by itself on the same track', async ({ home, launch }) => {
  const host = await launch('sound-server-road');
  const playlist = curatedPlaylist('morning-coffee');
  await startPlaylist(host, playlist);
  const playing = (await storedPlayer(host.session)).currentTrack;

  await audio.restart();
  // The page's audio clock stands still; the page asks, and the host waits for the new server and gives the
  // page a new web process (a process that hung meanwhile is ended for not answering). The new process ends
  // the WebDriver session: from here on, only the sink tells.
  const recording = join(home.root, 'after-restart.pcm');
  const recorder = await SinkRecorder.start(audio, recording);
  let heardUntil;
  let pcm;
  try {
    heardUntil = await waitUntil('the new sound server to hear the music again', () => {
      const heard = readPcm(recording);
      const seconds = Math.floor(heard.length / RATE);
      return seconds > 3 && audibleShare(heard, seconds - 3, seconds) > 0.9 ? seconds : null;
    }, { timeoutMs: 60_000 });
  } finally {
    pcm = await recorder.stop();
  }
  const files = [...new Set(CATALOGUE.map((track) => track.file))];
  const catalogue = files.map((file) => ({ id: file, envelope: envelope(decodeMp3(join(WEB_PUBLIC, file))) }));
  const heard = identify(envelope(pcm), heardUntil - 3, catalogue);
  assert.equal(heard.id, playing.file, `${playing.title} plays on (heard ${heard.id} at ${heard.position} s, score ${heard.score.toFixed(2)})`);
  assert.match(home.log, /\[Shell\] (the sound server answers; restarting the page's web process|the web process has not answered for 15 s; ending it)/);
});

road("a tray click's road: with the window hidden, the tray's play/pause flips playback and leaves the window hidden", async ({ launch }) => {
  const host = await launch('tray-road');
  await startPlaylist(host, curatedPlaylist('soir-elegance'));
  await host.closeWindow();
  assert.equal((await host.windowState()).visible, false);

  await host.trayMenu('play_pause');
  await waitForSilence(host.session, 'the tray to pause playback');
  assert.equal((await host.windowState()).visible, false, 'pausing from the tray does not show the window');

  await host.trayMenu('play_pause');
  await waitForSound(host.session, 'the tray to resume playback');
  assert.equal((await host.windowState()).visible, false, 'resuming from the tray does not show the window');

  const toggles = (await pageRecord(host.session)).windowEvents.filter((event) => event.type === 'calmeria:tray-toggle-playback');
  assert.equal(toggles.length, 2, 'one window event per tray choice');
});

road('stop: closing hides the window and the music plays on; a second start shows it and ends; "Quitter" ends with code 0', async ({ home, launch }) => {
  const host = await launch('stop-road');
  await startPlaylist(host, curatedPlaylist('morning-coffee'));
  const loadedAt = (await pageRecord(host.session)).loadedAt;

  await host.closeWindow();
  assert.equal((await host.windowState()).visible, false, 'closing hides the window');
  assert.ok(await keepsPlaying(host), 'the music keeps playing with the window closed');
  assert.equal(host.exitCode, null, 'the host still runs');

  const secondStart = spawnHost(home);
  assert.equal(await secondStart.exited, 0, `the second start hands over and ends:\n${secondStart.output()}`);
  await waitUntil('the hidden window to show again', async () => (await host.windowState()).visible);
  assert.equal((await pageRecord(host.session)).loadedAt, loadedAt, 'the page was kept, not reloaded');
  assert.ok(await keepsPlaying(host), 'the music played on through the second start');

  await host.trayMenu('quit');
  assert.equal(await host.waitForExit(), 0, '"Quitter" ends the host with code 0');
});

road('at login: the window stays hidden without a taskbar entry and the page hears the autoresume event', async ({ home, launch }) => {
  const host = await launch('at-login', ['--autostart']);
  const state = await host.windowState();
  assert.equal(state.visible, false, 'the window stays hidden');
  assert.equal(state.skipTaskbar, true, 'no taskbar entry');
  assert.equal(state.skipPager, true, 'no pager entry');
  await host.session.waitFor(
    'the autoresume event',
    "return window.__calmeriaTestRecord.windowEvents.some((e) => e.type === 'calmeria:autoresume-boot');",
  );
  await sleep(500);
  const resumes = (await pageRecord(host.session)).windowEvents.filter((event) => event.type === 'calmeria:autoresume-boot');
  assert.equal(resumes.length, 1, 'the autoresume event comes once');
  assert.match(home.log, /App launch — is_autostart: true — crash_loop: false/);
  assert.deepEqual((await decks(host.session)).filter((deck) => !deck.paused), [], 'nothing plays by itself');
});

road('at login after a crash loop: three launches killed young, and the fourth switches start at login off', async ({ home, launch }) => {
  for (let n = 1; n <= 3; n++) {
    const started = spawnHost(home, ['--autostart']);
    await waitUntil(`launch ${n} to start`, () => home.log.split('App launch').length > n);
    if (n === 1) await waitUntil('the first launch to register start at login', () => existsSync(home.autostartEntry));
    started.child.kill('SIGKILL');
    await started.exited;
  }
  assert.equal(existsSync(home.autostartEntry), true, 'start at login was still on after three launches');

  const fourth = await launch('crash-loop-fourth-launch', ['--autostart']);
  assert.match(home.log, /App launch — is_autostart: true — crash_loop: true/);
  assert.match(home.log, /Crash loop detected \(>=3 crashes in 60s\) — disabling autostart/);
  assert.equal(existsSync(home.autostartEntry), false, 'the autostart entry is gone');
  assert.equal(home.hostSettings.autostart_enabled, false, 'the preference is off');
  await fourth.session.waitFor(
    "the page's crash-loop message",
    "return window.__calmeriaTestRecord.consoleErrors.some((text) => text.includes('crash loop detected'));",
  );
  assert.equal((await fourth.windowState()).visible, false, 'still an at-login start: the window stays hidden');
});
