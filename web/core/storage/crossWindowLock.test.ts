import { runExclusiveAcrossWindows, type LockRequester } from './crossWindowLock';

describe('runExclusiveAcrossWindows', () => {
  it('runs the task inside the lock and gives back its result', async () => {
    const held: string[] = [];
    const locks: LockRequester = { request: async (name, callback) => { held.push(name); return callback(); } };
    expect(await runExclusiveAcrossWindows('calmeria:x', () => 42, locks)).toBe(42);
    expect(held).toEqual(['calmeria:x']);
  });

  it('runs the task once without the lock when the lock manager refuses the request', async () => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    const task = vi.fn(() => 'fait');
    const refusing: LockRequester = { request: () => Promise.reject(new DOMException('opaque origin', 'SecurityError')) };
    expect(await runExclusiveAcrossWindows('calmeria:x', task, refusing)).toBe('fait');
    expect(task).toHaveBeenCalledTimes(1);
  });

  it('does not run a failing task a second time', async () => {
    const task = vi.fn(() => {
      throw new Error('boom');
    });
    const locks: LockRequester = { request: async (_name, callback) => callback() };
    await expect(runExclusiveAcrossWindows('calmeria:x', task, locks)).rejects.toThrow('boom');
    expect(task).toHaveBeenCalledTimes(1);
  });

  it('runs the task at once where the engine has no lock manager', async () => {
    expect(await runExclusiveAcrossWindows('calmeria:x', () => 'seul', null)).toBe('seul');
  });
});
