/**
 * A stand-in for the desktop host's page globals, for tests: answers invoked calls from a table, records
 * every call, and delivers events to the page's listeners the way the host's script does.
 */
import type { HostApi, HostEvent } from '../hostGlobals';

type CallHandler = (args: Record<string, unknown>) => unknown;

export interface FakeHost {
  /** Every invoked call in order (listen and unlisten included, as the real script makes them). */
  calls: { command: string; args: Record<string, unknown> }[];
  /** Delivers a host event to every listener of it; returns how many there were. */
  emit(event: string, payload?: unknown): number;
  listenerCount(event: string): number;
  /** Answers `command` with `handler` from now on. */
  answer(command: string, handler: CallHandler): void;
  callsOf(command: string): Record<string, unknown>[];
  remove(): void;
}

export interface FakeHostOptions {
  /** Set the marker flag (default true). */
  marker?: boolean;
  os?: { platform: string; version: string } | null;
  answers?: Record<string, CallHandler>;
}

export function installFakeHost(options: FakeHostOptions = {}): FakeHost {
  const answers = new Map<string, CallHandler>(Object.entries(options.answers ?? {}));
  const listeners = new Map<string, Map<number, (event: HostEvent) => void>>();
  const calls: FakeHost['calls'] = [];
  let lastId = 0;

  const invoke = async (command: string, args: Record<string, unknown> = {}) => {
    calls.push({ command, args });
    const handler = answers.get(command);
    if (!handler) throw new Error(`unknown host call ${command}`);
    return handler(args);
  };

  const unlisten = async (event: string, id: number) => {
    listeners.get(event)?.delete(id);
    await invoke('event.unlisten', { event, id });
  };

  const api: HostApi = {
    invoke: invoke as HostApi['invoke'],
    async listen(event, handler) {
      const id = ++lastId;
      if (!listeners.has(event)) listeners.set(event, new Map());
      listeners.get(event)!.set(id, handler as (event: HostEvent) => void);
      await invoke('event.listen', { event, id });
      return () => unlisten(event, id);
    },
    unlisten,
    async emit(event, payload) {
      await invoke('event.emit', { event, payload });
    },
  };
  answers.set('event.listen', () => null);
  answers.set('event.unlisten', () => null);

  window.__CALMERIA_BRIDGE__ = api;
  if (options.marker !== false) window.__CALMERIA_HOST__ = true;
  if (options.os !== null) window.__CALMERIA_OS__ = options.os ?? { platform: 'linux', version: '6.1.0' };

  return {
    calls,
    emit(event, payload = null) {
      const current = [...(listeners.get(event)?.entries() ?? [])];
      for (const [id, handler] of current) handler({ event, id, payload });
      return current.length;
    },
    listenerCount: (event) => listeners.get(event)?.size ?? 0,
    answer: (command, handler) => void answers.set(command, handler),
    callsOf: (command) => calls.filter((call) => call.command === command).map((call) => call.args),
    remove() {
      delete window.__CALMERIA_BRIDGE__;
      delete window.__CALMERIA_HOST__;
      delete window.__CALMERIA_OS__;
      delete window.__CALMERIA_DESKTOP__;
    },
  };
}
