import {
  BUSINESS_PLAYLISTS,
  BUSINESS_TYPES,
  BUSINESS_TYPE_LABELS,
  CURATED_PLAYLISTS,
  GENRES,
  GRADIENT_PALETTE,
  MOODS,
  TRACKS,
  getCuratedPlaylistById,
  getTrackById,
  gradientForName,
  gradientIndexForName,
  tracksForIds,
} from './tracks';

const genreIds = new Set<string>(GENRES.map((g) => g.id));

describe('tracks', () => {
  it('holds eleven tracks in ascending id order with well-formed fields', () => {
    expect(TRACKS.map((t) => t.id)).toEqual([1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11]);
    for (const track of TRACKS) {
      expect(genreIds.has(track.genre)).toBe(true);
      expect(track.camelot).toMatch(/^(1[0-2]|[1-9])[AB]$/);
      expect(track.file).toMatch(/^\/audio\/[a-z_]+\.mp3$/);
      expect(track.cover).toBe(`/covers/tracks/${track.id}.webp`);
      expect(track.energy).toBeGreaterThanOrEqual(0);
      expect(track.energy).toBeLessThanOrEqual(100);
    }
    expect(TRACKS.filter((t) => t.artist === 'Calmeria AI')).toHaveLength(10);
    expect(new Set(TRACKS.map((t) => t.file)).size).toBe(11);
  });

  it('keeps the nominal durations (90, and 210 for The Trip)', () => {
    expect(getTrackById(11)).toMatchObject({ title: 'The Trip', duration: 210, camelot: '11B' });
    expect(TRACKS.filter((t) => t.id !== 11).every((t) => t.duration === 90)).toBe(true);
  });

  it('only nine genres carry tracks', () => {
    expect(new Set(TRACKS.map((t) => t.genre))).toEqual(
      new Set(['jazz-swing', 'lounge', 'bossa-nova', 'ambient', 'chill', 'indie', 'edm', 'deep-house', 'rnb']),
    );
  });
});

describe('curated playlists', () => {
  it('holds 36 playlists, core rows first, unique ids, all default', () => {
    expect(CURATED_PLAYLISTS).toHaveLength(36);
    expect(CURATED_PLAYLISTS.slice(0, 6).map((p) => p.id)).toEqual([
      'morning-coffee',
      'soir-elegance',
      'zen-wellness',
      'modern-days',
      'cocktail-time',
      'movement',
    ]);
    expect(CURATED_PLAYLISTS[6].id).toBe('cafe-matin');
    expect(CURATED_PLAYLISTS[35].id).toBe('office-creativity');
    expect(new Set(CURATED_PLAYLISTS.map((p) => p.id)).size).toBe(36);
    expect(CURATED_PLAYLISTS.every((p) => p.isDefault === true)).toBe(true);
  });

  it('marks only the themed rows as approved by curation', () => {
    expect(CURATED_PLAYLISTS.slice(0, 6).every((p) => p._curationStatus === undefined)).toBe(true);
    expect(CURATED_PLAYLISTS.slice(6).every((p) => p._curationStatus === 'approved')).toBe(true);
  });

  it('every track id of every playlist resolves and no playlist is empty', () => {
    for (const playlist of CURATED_PLAYLISTS) {
      expect(playlist.trackIds.length).toBeGreaterThan(0);
      for (const id of playlist.trackIds) expect(getTrackById(id), `${playlist.id} → ${id}`).toBeDefined();
      expect(tracksForIds(playlist.trackIds)).toHaveLength(playlist.trackIds.length);
    }
  });

  it('uses only known facet values and well-formed fields', () => {
    const moods = new Set<string>(MOODS);
    const types = new Set<string>(BUSINESS_TYPES);
    for (const p of CURATED_PLAYLISTS) {
      expect(p.id).toMatch(/^[a-z]+(-[a-z]+)*$/);
      expect(p.color).toMatch(/^#[0-9A-F]{6}$/);
      expect(p.bpmRange[0]).toBeLessThan(p.bpmRange[1]);
      expect(p.genres.every((g) => genreIds.has(g) && g !== 'all')).toBe(true);
      expect(p.businessTypes.every((b) => types.has(b))).toBe(true);
      expect(p.moods.every((m) => moods.has(m))).toBe(true);
      expect(p.description.length).toBeGreaterThan(0);
      expect(p.cover).toBe(`/covers/playlists/${p.id}.webp`);
    }
    // the facets use every business type but `cafe`, and every mood key
    expect(new Set(CURATED_PLAYLISTS.flatMap((p) => p.businessTypes))).toEqual(new Set(BUSINESS_TYPES.filter((b) => b !== 'cafe')));
    expect(new Set(CURATED_PLAYLISTS.flatMap((p) => p.moods))).toEqual(moods);
  });

  it('keeps a sample of rows exactly', () => {
    expect(getCuratedPlaylistById('resto-aperitif')).toMatchObject({
      name: "L'Heure de l'Apéro",
      icon: '🥂',
      trackIds: [9, 3, 6, 5, 10],
      bpmRange: [95, 120],
      color: '#F39C12',
      genres: ['deep-house', 'bossa-nova', 'indie'],
      businessTypes: ['restaurant', 'bar'],
      moods: ['energetic', 'pop', 'lounge'],
      description: 'Apéritif festif et décontracté',
    });
    expect(getCuratedPlaylistById('movement')).toMatchObject({ trackIds: [8, 9, 10], bpmRange: [110, 130] });
    expect(getCuratedPlaylistById('nope')).toBeUndefined();
  });
});

describe('genres, business types and recommendations', () => {
  it('lists 22 genres, `all` first', () => {
    expect(GENRES).toHaveLength(22);
    expect(GENRES[0]).toEqual({ id: 'all', name: 'Tout', icon: '🎵' });
    expect(GENRES[21].id).toBe('afrobeats');
  });

  it('labels every business type in French', () => {
    expect(BUSINESS_TYPES.map((b) => BUSINESS_TYPE_LABELS[b])).toEqual([
      'Café',
      'Restaurant',
      'Bar',
      'Salon',
      'Boutique',
      'Spa',
      'Salle de sport',
      'Hôtel',
      'Bureau',
    ]);
  });

  it('recommends only core playlists, and nothing for offices', () => {
    const core = new Set(CURATED_PLAYLISTS.slice(0, 6).map((p) => p.id));
    expect(BUSINESS_PLAYLISTS.office).toBeUndefined();
    expect(Object.keys(BUSINESS_PLAYLISTS)).toHaveLength(8);
    for (const ids of Object.values(BUSINESS_PLAYLISTS)) expect(ids!.every((id) => core.has(id))).toBe(true);
    expect(BUSINESS_PLAYLISTS.gym).toEqual(['movement', 'cocktail-time']);
  });
});

describe('gradientForName', () => {
  it.each([
    ['abc', 5],
    ['default', 10],
    ['', 10],
  ])('%j picks pair %i', (name, index) => {
    expect(gradientIndexForName(name)).toBe(index);
    const [first, second] = GRADIENT_PALETTE[index];
    expect(gradientForName(name)).toBe(`linear-gradient(135deg, ${first} 0%, ${second} 100%)`);
  });

  it('treats a missing name as "default" and takes an angle', () => {
    expect(gradientForName(undefined)).toBe(gradientForName('default'));
    expect(gradientForName(null, 90)).toBe('linear-gradient(90deg, #9B59B6 0%, #6C3483 100%)');
  });

  it("wraps to 32-bit two's complement like an independent BigInt reference", () => {
    const reference = (name: string) => {
      let h = 5381n;
      for (let i = 0; i < name.length; i++) h = BigInt.asIntN(32, h * 33n) ^ BigInt(name.charCodeAt(i));
      return Number((h < 0n ? -h : h) % 12n);
    };
    for (const name of ['Terrasse du soir — très longue '.repeat(40), '😀 Émoji', 'Mon café', 'z']) {
      expect(gradientIndexForName(name)).toBe(reference(name));
    }
  });
});
