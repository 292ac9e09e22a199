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

const [tracks, keys, notices] = await loadWebModules(
  'core/tracks.ts',
  'core/storage/keys.ts',
  'bridge/firstEnableNotice.ts',
);

export const STORAGE_KEYS = keys.STORAGE_KEYS;
export const FRENCH_FIRST_ENABLE_NOTICE = notices.firstEnableNotice('fr').text;

/** Every track of the catalogue. */
export const CATALOGUE = tracks.TRACKS;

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

// The player application is up: the recorder runs and the decks are in the page.
const APP_READY = "return !!window.__calmeriaTestRecord && !!document.querySelector('[data-testid=player-host] audio[data-deck]')";

// Every deck given a file has loaded it ("ready"), or one failed to ("fault"); null while loading.
const DECKS_LOADED = `const given = [...document.querySelectorAll('audio[data-deck]')].filter((d) => d.getAttribute('src'));
  if (given.some((d) => d.error)) return 'fault';
  return given.length > 0 && given.every((d) => d.readyState >= 1) ? 'ready' : null;`;

/**
 * A deck of this web view failed to load its file's blob: address (MEDIA_ERR_SRC_NOT_SUPPORTED). The web
 * view's media backend refuses about one blob: load in two at random; the player gives a refusing deck
 * fresh addresses of the same bytes, so this remains only when every retry was refused. A road that
 * meets it is reported as to do, with its artefacts, not passed.
 */
export class DeckLoadFault extends Error {}

/**
 * Waits until the player has put its track (and the next one) on the decks: its engine is coupled and the
 * files loaded. Throws DeckLoadFault when a deck fails to load.
 */
export async function waitForLoadedTrack(session, timeoutMs = 20_000) {
  const state = await session.waitFor('the current track to load on a deck', DECKS_LOADED, { timeoutMs });
  if (state === 'fault') throw new DeckLoadFault('a deck failed to load its blob: address (MEDIA_ERR_SRC_NOT_SUPPORTED)');
}

/** Opens a playlist's page (`/playlist/:id`) as a link would, and waits for its play button. */
export async function openPlaylist(session, playlist) {
  await session.navigate(`calmeria://localhost/playlist/${playlist.id}`);
  await session.waitFor('the playlist page', APP_READY, { timeoutMs: 30_000 });
}

/** The first element whose accessible label is `label`, waiting for it to show. */
export async function buttonLabelled(session, label, timeoutMs = 15_000) {
  const selector = `button[aria-label=${JSON.stringify(label)}]`;
  await session.waitFor(`the button "${label}"`, 'return !!document.querySelector(arguments[0]);', { timeoutMs, args: [selector] });
  const [button] = await session.findElements('css selector', selector);
  return button;
}

/** Clicks the button labelled `label`, as a pointer would. */
export async function clickButton(session, label) {
  await session.click(await buttonLabelled(session, label));
}

/** The playlist page's big play button in its default order. */
export const PLAY_IN_ORDER = "Lecture — mode Lecture dans l'ordre";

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
