import { runInOneWindow, type LockRequester } from './crossWindowLock';
import { waitUntil } from '../../test/waitUntil';

/** The Web Locks semantics used here: `ifAvailable` hands `null` to the callback when the lock is held. */
function lockManager() {
  const held = new Set<string>();
  const locks: LockRequester = {
    request: (name, _options, callback) => {
      if (held.has(name)) return callback(null);
      held.add(name);
      return callback({ name }).finally(() => held.delete(name));
    },
  };
  return { locks, held };
}

describe('runInOneWindow', () => {
  it('runs the task in the first window, which keeps the lock; the next window leaves the work to it', async () => {
    const { locks, held } = lockManager();
    const first = vi.fn(() => 42);
    const second = vi.fn(() => 43);
    expect(await runInOneWindow('calmeria:x', first, locks)).toEqual({ ran: true, result: 42 });
    expect(held.has('calmeria:x')).toBe(true);
    expect(await runInOneWindow('calmeria:x', second, locks)).toEqual({ ran: false });
    expect(second).not.toHaveBeenCalled();
  });

  it('lets the lock go when the task fails, and does not run it twice', async () => {
    const { locks, held } = lockManager();
    const task = vi.fn(() => {
      throw new Error('boom');
    });
    await expect(runInOneWindow('calmeria:x', task, locks)).rejects.toThrow('boom');
    expect(task).toHaveBeenCalledTimes(1);
    await waitUntil(() => expect(held.has('calmeria:x')).toBe(false));
  });

  it('runs the task once without the lock when the lock manager refuses the request', async () => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    const task = vi.fn(() => 'fait');
    const refusing: LockRequester = { request: () => Promise.reject(new DOMException('opaque origin', 'SecurityError')) };
    expect(await runInOneWindow('calmeria:x', task, refusing)).toEqual({ ran: true, result: 'fait' });
    expect(task).toHaveBeenCalledTimes(1);
  });

  it('runs the task at once where the engine has no lock manager', async () => {
    expect(await runInOneWindow('calmeria:x', () => 'seul', null)).toEqual({ ran: true, result: 'seul' });
  });
});
