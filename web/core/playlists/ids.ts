/** Identifiers made on the device: a random UUID, or `{prefix}-{ms}-{six base-36 characters}` without one. */
export function makeLocalId(prefix: string, now: number = Date.now(), random: () => number = Math.random): string {
  const uuid = (globalThis.crypto as Crypto | undefined)?.randomUUID;
  if (typeof uuid === 'function') {
    try {
      return uuid.call(globalThis.crypto);
    } catch {
      // fall through to the time-based form
    }
  }
  return `${prefix}-${now}-${random().toString(36).slice(2, 8).padEnd(6, '0')}`;
}
