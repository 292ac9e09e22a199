// Calmeria's host bridge, page side. The host injects this file at document start into its own
// page (top frame only) and nowhere else. It defines:
//   window.__CALMERIA_HOST__    true: the marker flag that tells the page it runs inside the host;
//   window.__CALMERIA_BRIDGE__  the host's programming interface:
//     invoke(command, args = {})  -> Promise of the command's result; rejects with an Error
//     listen(event, handler)      -> Promise of an unlisten function; handler({event, id, payload})
//     unlisten(event, id)         -> Promise; forgets one listener here and on the host
//     emit(event, payload)        -> Promise; delivers a page event to the page's own listeners
// Page -> host: JSON text posted to the `calmeria` script message handler, carrying this
// session's token (so that no other frame can speak for the page) and a call id.
// Host -> page: the host evaluates `__CALMERIA_BRIDGE__.__host.settle(id, ok, value)` to end a
// call and `__CALMERIA_BRIDGE__.__host.emit(event, payload)` to deliver an event.
(function installCalmeriaBridge(global) {
  'use strict';

  const SESSION_TOKEN = '@CALMERIA_SESSION_TOKEN@';
  const handlers = global.webkit && global.webkit.messageHandlers;
  const channel = handlers && handlers.calmeria;
  if (!channel || global.__CALMERIA_BRIDGE__) return;
  const post = channel.postMessage.bind(channel);

  const pendingCalls = new Map(); // call id -> {resolve, reject}
  const listenersByEvent = new Map(); // event name -> Map(listener id -> handler)
  let lastId = 0;

  function invoke(command, args) {
    return new Promise((resolve, reject) => {
      if (typeof command !== 'string' || command === '') {
        reject(new TypeError('invoke: the command must be a non-empty string'));
        return;
      }
      const id = ++lastId;
      let message;
      try {
        message = JSON.stringify({ token: SESSION_TOKEN, id, cmd: command, args: args === undefined ? {} : args });
      } catch (error) {
        reject(new TypeError('invoke: the arguments cannot be sent to the host: ' + error.message));
        return;
      }
      pendingCalls.set(id, { resolve, reject });
      try {
        post(message);
      } catch (error) {
        pendingCalls.delete(id);
        reject(error instanceof Error ? error : new Error(String(error)));
      }
    });
  }

  function settle(id, ok, value) {
    const call = pendingCalls.get(id);
    if (!call) return;
    pendingCalls.delete(id);
    if (ok) call.resolve(value);
    else call.reject(new Error(typeof value === 'string' ? value : 'host call failed'));
  }

  function deliver(event, payload) {
    const listeners = listenersByEvent.get(event);
    if (!listeners) return;
    for (const [id, handler] of Array.from(listeners)) {
      try {
        handler({ event, id, payload });
      } catch (error) {
        console.error('[CalmeriaBridge] listener of "' + event + '" failed:', error);
      }
    }
  }

  function forget(event, id) {
    const listeners = listenersByEvent.get(event);
    if (!listeners) return;
    listeners.delete(id);
    if (listeners.size === 0) listenersByEvent.delete(event);
  }

  async function listen(event, handler) {
    if (typeof event !== 'string' || event === '') throw new TypeError('listen: the event must be a non-empty string');
    if (typeof handler !== 'function') throw new TypeError('listen: the handler must be a function');
    const id = ++lastId;
    if (!listenersByEvent.has(event)) listenersByEvent.set(event, new Map());
    listenersByEvent.get(event).set(id, handler);
    try {
      await invoke('event.listen', { event, id });
    } catch (error) {
      forget(event, id);
      throw error;
    }
    return () => unlisten(event, id);
  }

  function unlisten(event, id) {
    forget(event, id);
    return invoke('event.unlisten', { event, id }).then(() => undefined);
  }

  function emit(event, payload) {
    return invoke('event.emit', { event, payload: payload === undefined ? null : payload }).then(() => undefined);
  }

  const api = { invoke, listen, unlisten, emit };
  Object.defineProperty(api, '__host', { value: Object.freeze({ settle, emit: deliver }) });
  Object.freeze(api);
  const fixed = { enumerable: false, writable: false, configurable: false };
  Object.defineProperty(global, '__CALMERIA_BRIDGE__', { ...fixed, value: api });
  Object.defineProperty(global, '__CALMERIA_HOST__', { ...fixed, value: true });
})(globalThis);
