// The bridge operations over the host's real page script (src/shell/bridge.js), with a stand-in for the
// web view's message handler that answers every call as the host does. The script fixes its globals for
// good, so this file has a window of its own.
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { hostListen } from './ipc';

interface PostedCall {
  id: number;
  cmd: string;
  args: Record<string, unknown>;
}

const posted: PostedCall[] = [];

function hostSide() {
  return (
    window.__CALMERIA_BRIDGE__ as unknown as {
      __host: { settle(id: number, ok: boolean, value: unknown): void; emit(event: string, payload: unknown): void };
    }
  ).__host;
}

beforeAll(() => {
  (window as unknown as { webkit: unknown }).webkit = {
    messageHandlers: {
      calmeria: {
        postMessage(text: string) {
          const call = JSON.parse(text) as PostedCall;
          posted.push(call);
          queueMicrotask(() => hostSide().settle(call.id, true, null));
        },
      },
    },
  };
  const script = readFileSync(resolve(__dirname, '../../src/shell/bridge.js'), 'utf8');
  new Function('globalThis', script)(window);
});

describe("hostListen over the host's page script", () => {
  it('hears host events with or without the window label of its own window, never with another', async () => {
    const any = vi.fn();
    const main = vi.fn();
    const other = vi.fn();
    await hostListen('tray-play-pause', any);
    await hostListen('tray-play-pause', main, { windowLabel: 'main' });
    await hostListen('tray-play-pause', other, { windowLabel: 'settings' });
    expect(posted.filter((call) => call.cmd === 'event.listen')).toHaveLength(3);

    // What the host evaluates in the page to deliver an event.
    hostSide().emit('tray-play-pause', null);
    expect(any).toHaveBeenCalledTimes(1);
    expect(main).toHaveBeenCalledTimes(1);
    expect(other).not.toHaveBeenCalled();
  });
});
