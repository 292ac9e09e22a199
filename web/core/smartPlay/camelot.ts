// Harmonic mixing on the Camelot wheel: which keys follow a key without a clash.

const CAMELOT_CODE = /^(\d{1,2})([AB])$/;

function wrap(k: number): number {
  return ((((k - 1) % 12) + 12) % 12) + 1;
}

function computeNeighbours(code: string): string[] {
  const match = CAMELOT_CODE.exec(code);
  if (!match) return [];
  const n = Number(match[1]);
  if (n < 1 || n > 12) return [];
  const letter = match[2];
  const other = letter === 'A' ? 'B' : 'A';
  return [
    `${n}${letter}`,
    `${wrap(n + 1)}${letter}`,
    `${wrap(n - 1)}${letter}`,
    `${n}${other}`,
    `${wrap(n + 7)}${letter}`,
    `${wrap(n + 3)}${letter}`,
    `${wrap(n - 3)}${letter}`,
  ];
}

/** The compatible codes of every one of the 24 Camelot codes, computed once. */
export const CAMELOT_COMPATIBLE: Readonly<Record<string, readonly string[]>> = Object.freeze(
  Object.fromEntries(
    ['A', 'B'].flatMap((letter) =>
      Array.from({ length: 12 }, (_, i) => {
        const code = `${i + 1}${letter}`;
        return [code, Object.freeze(computeNeighbours(code))];
      }),
    ),
  ),
);

/** Compatible codes of `code`, in order of preference; none for a malformed code. */
export function camelotNeighbours(code: string | null | undefined): readonly string[] {
  if (typeof code !== 'string') return [];
  return Object.hasOwn(CAMELOT_COMPATIBLE, code) ? CAMELOT_COMPATIBLE[code] : computeNeighbours(code);
}

export function isHarmonicMatch(from: string | undefined, to: string | undefined): boolean {
  return to !== undefined && camelotNeighbours(from).includes(to);
}
