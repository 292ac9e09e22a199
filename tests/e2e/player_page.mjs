// What the roads read from and do to the player application's page, through WebDriver. The
// catalogue and the storage vocabulary come from the player application's own modules, loaded with
// its Vite toolchain, so the tests name the same tracks, playlists and keys as the page.

import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const webRoot = join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'web');

async function loadWebModules(...paths) {
  const vite = await import(createRequire(join(webRoot, 'package.json')).resolve('vite'));
  const modules = [];
  for (const path of paths) {
    const { module } = await vite.runnerImport(join(webRoot, path), { root: webRoot, configFile: false, logLevel: 'silent' });
    modules.push(module);
  }
  return modules;
}

const [tracks, keys, envelope, notices] = await loadWebModules(
  'core/tracks.ts',
  'core/storage/keys.ts',
  'core/storage/envelope.ts',
  'bridge/firstEnableNotice.ts',
);

export const STORAGE_KEYS = keys.STORAGE_KEYS;
export const FRENCH_FIRST_ENABLE_NOTICE = notices.firstEnableNotice('fr').text;

/** A curated playlist of the catalogue with its tracks, in order. */
export function curatedPlaylist(id) {
  const playlist = tracks.CURATED_PLAYLISTS.find((candidate) => candidate.id === id);
  if (!playlist) throw new Error(`no curated playlist ${id}`);
  return { ...playlist, tracks: playlist.trackIds.map((trackId) => tracks.TRACKS.find((t) => t.id === trackId)) };
}

/** Every audio deck of the page: {deck, paused, ended, time, duration}. */
export function decks(session) {
  return session.execute(`return [...document.querySelectorAll('audio[data-deck]')].map((deck) => ({
    deck: deck.dataset.deck, paused: deck.paused, ended: deck.ended, time: deck.currentTime, duration: deck.duration }));`);
}

/** The deck that sounds (not paused), or null. */
export async function soundingDeck(session) {
  return (await decks(session)).find((deck) => !deck.paused) ?? null;
}

/** What the page recorded since it loaded (tests/e2e/page_recorder.js). */
export function pageRecord(session) {
  return session.execute('return window.__calmeriaTestRecord;');
}

/** The persisted player state (`calmeria:player`), or null. */
export async function storedPlayer(session) {
  const raw = await session.execute('return localStorage.getItem(arguments[0]);', STORAGE_KEYS.player);
  return raw === null ? null : JSON.parse(raw).state;
}

export async function storedHistory(session) {
  return JSON.parse((await session.execute('return localStorage.getItem(arguments[0]);', STORAGE_KEYS.history)) ?? '[]');
}

/**
 * Stores a player state as the player itself writes it (`playlist`, its `index`, the position in
 * seconds), then reloads the page, which restores it. Stands in for the views that start a playlist.
 */
export async function storePlayerAndReload(session, { playlist, index = 0, currentTime = 0 }) {
  const state = { currentTrack: playlist[index], playlist, currentTrackIndex: index, currentTime, volume: 0.7 };
  await session.execute('localStorage.setItem(arguments[0], arguments[1]);', STORAGE_KEYS.player, envelope.encodeEnvelope(state));
  await session.refresh();
  await session.waitFor(
    'the reloaded player application',
    "return !!window.__calmeriaTestRecord && !!document.querySelector('[data-testid=player-host] audio[data-deck]')",
    { timeoutMs: 30_000 },
  );
}

/** Waits until the player has put its current track on a deck (its engine is coupled and the file loaded). */
export function waitForLoadedTrack(session, timeoutMs = 20_000) {
  return session.waitFor(
    'the current track to load on a deck',
    "return [...document.querySelectorAll('audio[data-deck]')].some((d) => d.getAttribute('src') && d.readyState >= 1);",
    { timeoutMs },
  );
}

/** Space on the page, with nothing focused: the application's play/pause shortcut. */
export async function pressPlayPause(session) {
  await session.execute('document.activeElement?.blur();');
  await session.pressKeys(' ');
}

/** Waits until a deck sounds and its position moves; returns that deck. */
export async function waitForSound(session, description = 'a deck to play', timeoutMs = 20_000) {
  const first = await session.waitFor(description, `
    const deck = [...document.querySelectorAll('audio[data-deck]')].find((d) => !d.paused && d.currentTime > 0);
    return deck ? { deck: deck.dataset.deck, time: deck.currentTime } : null;`, { timeoutMs });
  return session.waitFor(`${description} (position moving)`, `
    const deck = document.querySelector('audio[data-deck="' + arguments[0] + '"]');
    return !deck.paused && deck.currentTime > arguments[1] ? { deck: arguments[0], time: deck.currentTime } : null;`,
    { timeoutMs, args: [first.deck, first.time] });
}

/** Waits until every deck is paused. */
export function waitForSilence(session, description = 'every deck to pause', timeoutMs = 10_000) {
  return session.waitFor(description, "return [...document.querySelectorAll('audio[data-deck]')].every((d) => d.paused);", {
    timeoutMs,
  });
}
