import { act, renderHook } from '@testing-library/react';
import { useWakeLock } from './useWakeLock';

// jsdom has no screen wake lock: a small stand-in with the platform's shape.
class FakeSentinel extends EventTarget {
  released = false;
  release = vi.fn(async () => {
    this.released = true;
    this.dispatchEvent(new Event('release'));
  });
}

function installWakeLock(request: () => Promise<FakeSentinel>) {
  const api = { request: vi.fn(request) };
  Object.defineProperty(navigator, 'wakeLock', { value: api, configurable: true });
  return api;
}

function setVisibility(state: 'visible' | 'hidden') {
  Object.defineProperty(document, 'visibilityState', { value: state, configurable: true });
  document.dispatchEvent(new Event('visibilitychange'));
}

afterEach(() => {
  Reflect.deleteProperty(navigator, 'wakeLock');
  Reflect.deleteProperty(document, 'visibilityState');
});

describe('useWakeLock', () => {
  it('is unsupported and harmless without the platform interface', () => {
    const { result } = renderHook(() => useWakeLock(true));
    expect(result.current.supported).toBe(false);
  });

  it('holds a lock while enabled and releases it when disabled', async () => {
    const sentinel = new FakeSentinel();
    const api = installWakeLock(async () => sentinel);
    const { result, rerender } = renderHook(({ on }) => useWakeLock(on), { initialProps: { on: true } });
    await act(async () => {});
    expect(result.current.supported).toBe(true);
    expect(api.request).toHaveBeenCalledWith('screen');
    rerender({ on: false });
    expect(sentinel.release).toHaveBeenCalledTimes(1);
  });

  it('releases at once a lock granted after it was disabled', async () => {
    const sentinel = new FakeSentinel();
    let grant!: (s: FakeSentinel) => void;
    installWakeLock(() => new Promise((resolve) => (grant = resolve)));
    const { unmount } = renderHook(() => useWakeLock(true));
    unmount();
    await act(async () => grant(sentinel));
    expect(sentinel.release).toHaveBeenCalledTimes(1);
  });

  it('asks again when the window comes back after the system dropped the lock, not while one is held', async () => {
    const sentinels: FakeSentinel[] = [];
    const api = installWakeLock(async () => {
      sentinels.push(new FakeSentinel());
      return sentinels.at(-1)!;
    });
    renderHook(() => useWakeLock(true));
    await act(async () => {});
    await act(async () => setVisibility('visible'));
    expect(api.request).toHaveBeenCalledTimes(1);
    await act(async () => {
      await sentinels[0].release();
      setVisibility('hidden');
      setVisibility('visible');
    });
    expect(api.request).toHaveBeenCalledTimes(2);
  });

  it('logs a refused request', async () => {
    installWakeLock(async () => {
      throw new DOMException('denied', 'NotAllowedError');
    });
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    renderHook(() => useWakeLock(true));
    await act(async () => {});
    expect(warn).toHaveBeenCalledWith('[useWakeLock] request failed:', expect.any(DOMException));
  });
});
