import {
  badgeLabel,
  generatedCoverGradient,
  resolvedTracks,
  signaturePlaylist,
  trackCountLabel,
  type GeneratedPlaylist,
} from './madeForYou';

function playlist(id: string, axes: GeneratedPlaylist['axes'], trackIds: number[] = []): GeneratedPlaylist {
  return { id, name: id, trackIds, trackCount: trackIds.length, axes };
}

/** The same hash written the long way: BigInt arithmetic wrapped to a signed 32-bit integer. */
function referenceHue(id: string): number {
  let h = 0n;
  for (const unit of Array.from({ length: id.length }, (_, i) => id.charCodeAt(i))) h = BigInt.asIntN(32, h * 31n + BigInt(unit));
  return Number(h < 0n ? -h : h) % 360;
}

describe('generated playlists', () => {
  it('draw a fixed gradient for an empty id', () => {
    expect(generatedCoverGradient('')).toBe('linear-gradient(135deg, hsl(220, 55%, 45%), hsl(280, 65%, 35%))');
  });

  it.each(['a', 'signature-morning', 'mfy-0e9f6a3c-7b1d-4d2a-9c55-3f1e2b7a8d90', 'Éléonore ☕', 'x'.repeat(200)])(
    'hash %j to the hue of a wrapped 32-bit hash',
    (id) => {
      const hue = referenceHue(id);
      expect(generatedCoverGradient(id)).toBe(`linear-gradient(135deg, hsl(${hue}, 55%, 45%), hsl(${(hue + 60) % 360}, 65%, 35%))`);
    },
  );

  it('hashes "a" to 97', () => {
    expect(generatedCoverGradient('a')).toBe('linear-gradient(135deg, hsl(97, 55%, 45%), hsl(157, 65%, 35%))');
  });

  it.each([
    [{ kind: 'signature' }, 'Signature'],
    [{ kind: 'discoveries' }, 'Découvertes'],
    [{ kind: 'wildcard' }, 'Surprise'],
    [{ kind: 'heures_creuses' }, 'Heures Creuses'],
    [{ kind: 'signature', daypart: 'late_night' }, 'Nuit'],
    [{ kind: 'discoveries', daypart: 'afternoon' }, 'Après-midi'],
    [{ kind: 'signature', daypart: 'brunch' }, 'Signature'],
    [{ kind: 'nouveau' }, 'nouveau'],
  ] as [GeneratedPlaylist['axes'], string][])('badge of %j reads %j', (axes, label) => {
    expect(badgeLabel(axes)).toBe(label);
  });

  it.each([
    [0, '0 titres'],
    [1, '1 titre'],
    [12, '12 titres'],
  ])('count %i reads %j', (count, text) => expect(trackCountLabel(count)).toBe(text));

  it('take the first signature without a daypart as the signature, else the first playlist', () => {
    const morning = playlist('m', { kind: 'signature', daypart: 'morning' });
    const plain = playlist('s', { kind: 'signature' });
    const wild = playlist('w', { kind: 'wildcard' });
    expect(signaturePlaylist([morning, wild, plain])).toBe(plain);
    expect(signaturePlaylist([morning, wild])).toBe(morning);
    expect(signaturePlaylist([])).toBeNull();
  });

  it('resolve their tracks in the catalogue, dropping unknown ids', () => {
    expect(resolvedTracks(playlist('p', { kind: 'signature' }, [2, 9999, 1])).map((track) => track.id)).toEqual([2, 1]);
    expect(resolvedTracks(null)).toEqual([]);
  });
});
