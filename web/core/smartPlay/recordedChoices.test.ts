// Smart play's choices over seeded catalogues, compared with the choices recorded in
// recordedChoices.json. Any change of a pick, a playlist or an arc shows up here: faster code
// must choose exactly what the straightforward code chose.
import { TRACKS } from '../tracks';
import { buildMoodArc, generatePlaylist, pickNextTrack, type PlayedEntry, type SmartTrack } from './index';
import { seededRandom, syntheticCatalogue, syntheticHistory } from './syntheticCatalogue';

const NOW = Date.UTC(2026, 5, 1, 12);
const ids = (list: readonly SmartTrack[]) => list.map((t) => t.id);

const CATALOGUES: Record<string, readonly SmartTrack[]> = {
  shipped: TRACKS,
  clean400: syntheticCatalogue(400, seededRandom(400)),
  odd300: syntheticCatalogue(300, seededRandom(300), { oddShare: 0.4 }),
  clean3000: syntheticCatalogue(3000, seededRandom(3000)),
  odd3000: syntheticCatalogue(3000, seededRandom(3001), { oddShare: 0.15 }),
};
// The same track objects listed twice, as a catalogue merged from overlapping playlists may be.
CATALOGUES.repeats = [...CATALOGUES.odd300.slice(0, 120), ...CATALOGUES.clean400.slice(0, 80), ...CATALOGUES.odd300.slice(60, 150)];

interface PickCase {
  businessType?: string | null;
  timeOfDay?: 'morning' | 'lunch' | 'afternoon' | 'evening' | 'night' | null;
  enableExploration?: boolean;
  enableMMR?: boolean;
  excludeEvery?: number;
}

const PICK_CASES: Record<string, PickCase> = {
  defaults: {},
  context: { businessType: 'restaurant', timeOfDay: 'lunch' },
  unknownBusiness: { businessType: 'cafe', timeOfDay: 'night' },
  noMmr: { enableMMR: false, businessType: 'bar', timeOfDay: 'evening' },
  greedy: { enableExploration: false, enableMMR: false },
  excluding: { excludeEvery: 3, businessType: 'spa', timeOfDay: 'morning' },
};

/** A listening session: each pick becomes the current track and the newest play of the history. */
function session(catalogue: readonly SmartTrack[], options: PickCase, seed: number, length: number): (number | null)[] {
  const random = seededRandom(seed);
  const history: PlayedEntry[] = syntheticHistory(catalogue, 12, NOW);
  // Repeats in the history, so that recency and artist variety both have something to weigh.
  if (catalogue.length > 3) history.splice(4, 0, { trackId: catalogue[2].id, playedAt: NOW - 30 * 60 * 1000 });
  const excludeIds = options.excludeEvery ? catalogue.filter((_, i) => i % options.excludeEvery! === 0).map((t) => t.id) : [];
  let current: SmartTrack | null = seed % 2 === 0 ? null : (catalogue[catalogue.length >> 1] ?? null);
  const picks: (number | null)[] = [];
  for (let step = 0; step < length; step++) {
    const now = NOW + step * 200000;
    const next = pickNextTrack(current, history, catalogue, { ...options, excludeIds, random, now });
    picks.push(next?.id ?? null);
    if (!next) break;
    history.unshift({ trackId: next.id, playedAt: now });
    current = next;
  }
  return picks;
}

function recordedChoices() {
  const picks: Record<string, (number | null)[]> = {};
  const playlists: Record<string, number[]> = {};
  const arcs: Record<string, number[]> = {};
  let seed = 1;
  for (const [catalogueName, catalogue] of Object.entries(CATALOGUES)) {
    for (const [caseName, options] of Object.entries(PICK_CASES)) {
      picks[`${catalogueName}/${caseName}`] = session(catalogue, options, seed++, 25);
    }
    const avoidIds = ids(catalogue.slice(0, 7));
    const playlistCases = {
      defaults: {},
      daypart: { timeOfDay: 'afternoon', maxTracks: 30 },
      business: { businessType: 'restaurant', timeOfDay: 'evening', maxTracks: 30 },
      genres: { genres: ['lounge', 'chill', 'edm'], businessType: 'gym', maxTracks: 40, avoidIds },
      everything: { maxTracks: 1000 },
      none: { maxTracks: 0 },
    } as const;
    for (const [caseName, options] of Object.entries(playlistCases)) {
      playlists[`${catalogueName}/${caseName}`] = ids(generatePlaylist(catalogue, options));
    }
    const arcCases: [string, string | null | undefined, number, number][] = [
      ['bar-4h-noon', 'bar', 4, 12],
      ['spa-4h-night', 'spa', 4, 21],
      ['cafe-2h-morning', 'cafe', 2, 9],
      ['unknown-1h', 'nightclub', 1, 3],
      ['null-6h', null, 6, 17],
      ['gym-24h', 'gym', 24, 0],
      ['none', 'bar', 0, 12],
    ];
    for (const [caseName, business, hours, hour] of arcCases) {
      arcs[`${catalogueName}/${caseName}`] = ids(buildMoodArc(catalogue, business, hours, new Date(2026, 5, 1, hour, 30)));
    }
  }
  return { picks, playlists, arcs };
}

describe('smart play over seeded catalogues', () => {
  it('chooses the recorded picks, playlists and arcs', async () => {
    await expect(`${JSON.stringify(recordedChoices(), null, 1)}\n`).toMatchFileSnapshot('./recordedChoices.json');
  }, 60_000);
});
