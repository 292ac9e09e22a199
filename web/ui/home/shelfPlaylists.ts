// The shelf's answer, read defensively: the service is outside the product and its items are hints.

export interface ShelfItem {
  id: string;
  name: string;
  coverUrl: string | null;
  coverStrategy: string | null;
  coverAttribution: string | null;
  /** Null when the service gave no usable count: no count line then. */
  trackCount: number | null;
  isWildCard: boolean;
}

const optionalText = (value: unknown): string | null => (typeof value === 'string' && value.trim() !== '' ? value : null);

/** The usable shelf items of an answer: those with an id and a name; anything else gives an empty list. */
export function shelfPlaylists(answer: unknown): ShelfItem[] {
  const list = typeof answer === 'object' && answer !== null ? (answer as { playlists?: unknown }).playlists : undefined;
  if (!Array.isArray(list)) return [];
  const seen = new Set<string>();
  return list.flatMap((item: unknown): ShelfItem[] => {
    if (typeof item !== 'object' || item === null) return [];
    const fields = item as Record<string, unknown>;
    const id = typeof fields.id === 'number' && Number.isFinite(fields.id) ? String(fields.id) : optionalText(fields.id);
    const name = optionalText(fields.name);
    if (id === null || name === null || seen.has(id)) return [];
    seen.add(id);
    const count = fields.trackCount;
    return [
      {
        id,
        name,
        coverUrl: optionalText(fields.coverUrl),
        coverStrategy: optionalText(fields.coverStrategy),
        coverAttribution: optionalText(fields.coverAttribution),
        trackCount: typeof count === 'number' && Number.isInteger(count) && count >= 0 ? count : null,
        isWildCard: fields.isWildCard === true,
      },
    ];
  });
}
