// The palettes of the last 50 cover addresses, newest last.

export class PaletteCache<V> {
  private readonly entries = new Map<string, V>();
  constructor(private readonly limit = 50) {}

  get(key: string): V | undefined {
    return this.entries.get(key);
  }

  /** Storing a present key moves it to the newest place; a new key past the limit evicts the oldest. */
  set(key: string, value: V): void {
    if (this.entries.has(key)) this.entries.delete(key);
    else if (this.entries.size >= this.limit) {
      const oldest = this.entries.keys().next().value;
      if (oldest !== undefined) this.entries.delete(oldest);
    }
    this.entries.set(key, value);
  }

  get size(): number {
    return this.entries.size;
  }
}
