import { describe, expect, it, vi } from 'vitest';
import type { ProvenanceAnswer } from './provenanceApi';
import { createProvenanceChecker, PROVENANCE_CACHE_MS } from './provenance';

function setup(answers: ProvenanceAnswer[]) {
  let clock = 1_000_000;
  const request = vi.fn(async (_trackId: number, _token: string | null) => {
    const next = answers.shift();
    if (!next) throw new Error('no answer left');
    return next;
  });
  const checker = createProvenanceChecker({ request, now: () => clock });
  return { checker, request, advance: (ms: number) => (clock += ms) };
}

const manifest: ProvenanceAnswer = { kind: 'manifest', manifest: { claim: 'c2pa' } };
const refused: ProvenanceAnswer = { kind: 'refused', status: 404 };
const lost: ProvenanceAnswer = { kind: 'failed', error: new TypeError('Failed to fetch') };

describe('provenance checker', () => {
  it.each([
    { answer: manifest, status: 'verified' },
    { answer: refused, status: 'pending' },
  ])('keeps a $status answer for five minutes, then asks again', async ({ answer, status }) => {
    const { checker, request, advance } = setup([answer, answer]);
    expect(await checker.check(7, 'tok')).toBe(status);
    advance(PROVENANCE_CACHE_MS - 1);
    expect(await checker.check(7, 'tok')).toBe(status);
    expect(checker.cached(7)).toBe(status);
    expect(request).toHaveBeenCalledTimes(1);
    advance(1);
    expect(checker.cached(7)).toBeNull();
    await checker.check(7, 'tok');
    expect(request).toHaveBeenCalledTimes(2);
  });

  it('asks again straight after a lost request, and warns once per loss', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const { checker, request } = setup([lost, manifest]);
    expect(await checker.check(7, null)).toBe('pending');
    expect(warn).toHaveBeenCalledTimes(1);
    expect(warn.mock.calls[0][0]).toBe('[c2paVerify] fetch failed');
    expect(checker.cached(7)).toBeNull();
    expect(await checker.check(7, null)).toBe('verified');
    expect(request).toHaveBeenCalledTimes(2);
  });

  it('keeps each track apart and passes the token through', async () => {
    const { checker, request } = setup([manifest, refused]);
    expect(await checker.check(1, 'a')).toBe('verified');
    expect(await checker.check(2, 'b')).toBe('pending');
    expect(request.mock.calls).toEqual([
      [1, 'a'],
      [2, 'b'],
    ]);
  });

  it('shares one request between looks made while it is out', async () => {
    const { checker, request } = setup([manifest]);
    const [first, second] = await Promise.all([checker.check(3, null), checker.check(3, null)]);
    expect([first, second]).toEqual(['verified', 'verified']);
    expect(request).toHaveBeenCalledTimes(1);
  });
});
