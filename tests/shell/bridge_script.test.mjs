// The page side of the host bridge (src/shell/bridge.js), run as the host runs it: a classic
// script evaluated in a page whose `window.webkit.messageHandlers.calmeria` carries messages.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import vm from 'node:vm';

const source = readFileSync(process.env.CALMERIA_BRIDGE_JS, 'utf8').replace('@CALMERIA_SESSION_TOKEN@', 'tok123');

function page({ withChannel = true } = {}) {
  const posted = [];
  const errors = [];
  const window = {
    console: { error: (...args) => errors.push(args), log() {} },
    Promise, Error, TypeError, JSON, Map, Object, Array, String,
  };
  window.globalThis = window;
  if (withChannel) {
    window.webkit = { messageHandlers: { calmeria: { postMessage: (text) => posted.push(JSON.parse(text)) } } };
  }
  vm.createContext(window);
  vm.runInContext(source, window);
  const host = window.__CALMERIA_BRIDGE__ && window.__CALMERIA_BRIDGE__.__host;
  // Answers the last call the way the host does, by evaluating script in the page.
  const settleLast = (ok, value) => host.settle(posted.at(-1).id, ok, value);
  return { window, posted, errors, host, settleLast };
}

test('defines the interface and the marker flag, fixed in place', () => {
  const { window } = page();
  assert.equal(window.__CALMERIA_HOST__, true);
  assert.deepEqual(Object.keys(window.__CALMERIA_BRIDGE__).sort(), ['emit', 'invoke', 'listen', 'unlisten']);
  assert.throws(() => { window.__CALMERIA_HOST__ = false; }, TypeError);
  assert.throws(() => { window.__CALMERIA_BRIDGE__ = null; }, TypeError);
  assert.throws(() => { window.__CALMERIA_BRIDGE__.invoke = () => 'hijacked'; }, TypeError);
  assert.equal(window.__CALMERIA_HOST__, true);
  assert.equal(typeof window.__CALMERIA_BRIDGE__.invoke, 'function');
  assert.ok(Object.isFrozen(window.__CALMERIA_BRIDGE__));
});

test('does nothing outside the host', () => {
  const { window } = page({ withChannel: false });
  assert.equal(window.__CALMERIA_HOST__, undefined);
  assert.equal(window.__CALMERIA_BRIDGE__, undefined);
});

test('invoke posts the command with the session token and resolves with the host value', async () => {
  const { window, posted, settleLast } = page();
  const answer = window.__CALMERIA_BRIDGE__.invoke('get_app_version');
  assert.deepEqual(posted, [{ token: 'tok123', id: posted[0].id, cmd: 'get_app_version', args: {} }]);
  settleLast(true, '0.1.0');
  assert.equal(await answer, '0.1.0');
});

test('invoke rejects with a catchable Error carrying the host message', async () => {
  const { window, settleLast } = page();
  const answer = window.__CALMERIA_BRIDGE__.invoke('store.format_disk', { now: true });
  settleLast(false, 'host call not allowed for this page: store.format_disk');
  await assert.rejects(answer, (error) => error.message === 'host call not allowed for this page: store.format_disk');
});

test('calls are told apart by id, whatever order the answers come in', async () => {
  const { window, posted, host } = page();
  const first = window.__CALMERIA_BRIDGE__.invoke('a');
  const second = window.__CALMERIA_BRIDGE__.invoke('b');
  assert.notEqual(posted[0].id, posted[1].id);
  host.settle(posted[1].id, true, 'B');
  host.settle(posted[0].id, true, 'A');
  host.settle(posted[0].id, true, 'again'); // an id already settled is ignored
  host.settle(12345, true, 'nobody'); // an unknown id too
  assert.deepEqual(await Promise.all([first, second]), ['A', 'B']);
});

test('arguments that cannot be sent, or a bad command name, reject without posting', async () => {
  const { window, posted } = page();
  await assert.rejects(window.__CALMERIA_BRIDGE__.invoke('x', { big: 10n }), TypeError);
  const cyclic = {};
  cyclic.self = cyclic;
  await assert.rejects(window.__CALMERIA_BRIDGE__.invoke('x', cyclic), TypeError);
  await assert.rejects(window.__CALMERIA_BRIDGE__.invoke(42), TypeError);
  await assert.rejects(window.__CALMERIA_BRIDGE__.invoke(''), TypeError);
  assert.equal(posted.length, 0);
});

test('events reach every listener; a failing listener does not stop the others; unlisten stops one', async () => {
  const { window, posted, host, settleLast, errors } = page();
  const bridge = window.__CALMERIA_BRIDGE__;
  const seen = [];
  const firstSubscription = bridge.listen('tray-play-pause', (event) => seen.push(['first', event.payload]));
  assert.deepEqual(posted.at(-1).cmd, 'event.listen');
  assert.equal(posted.at(-1).args.event, 'tray-play-pause');
  settleLast(true, null);
  const unlistenFirst = await firstSubscription;

  const secondSubscription = bridge.listen('tray-play-pause', () => {
    throw new Error('boom');
  });
  settleLast(true, null);
  await secondSubscription;
  const thirdSubscription = bridge.listen('tray-play-pause', (event) => seen.push(['third', event.event]));
  settleLast(true, null);
  await thirdSubscription;

  host.emit('tray-play-pause', null);
  host.emit('other-event', null);
  assert.deepEqual(seen, [['first', null], ['third', 'tray-play-pause']]);
  assert.equal(errors.length, 1);

  const stopped = unlistenFirst();
  assert.equal(posted.at(-1).cmd, 'event.unlisten');
  settleLast(true, null);
  await stopped;
  host.emit('tray-play-pause', null);
  assert.deepEqual(seen.at(-1), ['third', 'tray-play-pause']);
  assert.equal(seen.filter(([who]) => who === 'first').length, 1);
});

test('a listener whose subscription the host refuses is dropped and the error surfaces', async () => {
  const { window, host, settleLast } = page();
  let calls = 0;
  const subscription = window.__CALMERIA_BRIDGE__.listen('x', () => calls++);
  settleLast(false, 'too many host calls; try again shortly');
  await assert.rejects(subscription, /too many host calls/);
  host.emit('x', null);
  assert.equal(calls, 0);
  await assert.rejects(window.__CALMERIA_BRIDGE__.listen('x', 'not a function'), TypeError);
});

test('an event delivered before the subscription completes still reaches the handler', async () => {
  // The host sends events kept from start-up right after answering the subscription.
  const { window, host, settleLast } = page();
  const seen = [];
  const subscription = window.__CALMERIA_BRIDGE__.listen('audio:autoresume-on-boot', (e) => seen.push(e.event));
  settleLast(true, null);
  host.emit('audio:autoresume-on-boot', null);
  await subscription;
  assert.deepEqual(seen, ['audio:autoresume-on-boot']);
});
