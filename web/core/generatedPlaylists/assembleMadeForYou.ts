/**
 * The eight playlists made for a shop from its onboarding answers: its signature, the signature at three
 * moments of the day (or in its other moods when it wants a stable ambiance), two playlists of discoveries,
 * a surprise and a quiet one for the off-peak hours. Pure: the same answers, night and tracks give the same
 * playlists. Styles the shop never wants are left out of all of them.
 */
import type { GeneratedPlaylist, MadeForYouAxisKind } from '../onboarding/madeForYou';
import type { Track } from '../tracks';
import {
  BUSINESS_PROFILES,
  DAYPART_PROFILES,
  GENERATED_MOODS,
  MOOD_PROFILES,
  combinedFit,
  isGeneratedBusinessType,
  isGeneratedMood,
  type AxisProfile,
  type AxisWeights,
  type GeneratedBusinessType,
  type GeneratedDaypart,
  type GeneratedMood,
  type RankedTrack,
} from './axes';
import { distinctTracks } from './assembleCatalogue';
import { seedOf, seededRandom, selectTracks, type SelectionOptions } from './selection';
import { isComposedId } from '../composed/composedTrack';

/** What the onboarding learnt about the shop (the business profile's fields). */
export interface MadeForYouAnswers {
  businessType?: string | null;
  moods?: readonly string[] | null;
  energyLevel?: string | null;
  lyricsPreference?: string | null;
  daypartMode?: string | null;
  negativeFilters?: readonly string[] | null;
}

export const MADE_FOR_YOU_COUNT = 8;

/** A business type's mood when the shop chose none. */
const DEFAULT_MOOD: Readonly<Record<GeneratedBusinessType, GeneratedMood>> = {
  restaurant: 'cosy',
  bar: 'festif',
  salon: 'trendy',
  boutique: 'trendy',
  spa: 'chill',
  gym: 'energique',
  hotel: 'sophistique',
  office: 'chill',
};

/** The energy step's tempo and energy, as an extra axis. */
const ENERGY_PROFILES: Readonly<Record<string, AxisProfile>> = {
  detente: { genres: {}, energy: [10, 35], bpm: [75, 90], brightness: 38 },
  equilibre: { genres: {}, energy: [30, 55], bpm: [95, 110], brightness: 50 },
  dynamique: { genres: {}, energy: [55, 90], bpm: [115, 135], brightness: 65 },
};

const VOCAL_GENRES: ReadonlySet<string> = new Set(['rnb', 'pop', 'indie', 'latin', 'afrobeats', 'soul-funk-disco']);

/** The styles to avoid, as tests on a track. */
const NEGATIVE_FILTERS: Readonly<Record<string, (track: RankedTrack) => boolean>> = {
  rap: (track) => track.genre === 'rnb' && track.energy >= 60,
  metal: () => false,
  reggaeton: (track) => track.genre === 'latin',
  variete_fr: (track) => track.genre === 'pop',
  electro_hard: (track) => track.genre === 'edm' && track.energy >= 70,
  country: (track) => track.genre === 'acoustic-folk',
  classique: (track) => track.genre === 'classical',
};

const DAYPART_NAMES: readonly [GeneratedDaypart, string][] = [
  ['morning', 'Votre matinée'],
  ['afternoon', 'Votre après-midi'],
  ['evening', 'Votre soirée'],
];

const MOOD_NAMES: Readonly<Record<GeneratedMood, string>> = {
  chill: 'détente',
  cosy: 'cosy',
  energique: 'énergie',
  sophistique: 'élégance',
  festif: 'fête',
  trendy: 'tendance',
};

const BUSINESS_NAMES: Readonly<Record<GeneratedBusinessType, string>> = {
  restaurant: 'votre restaurant',
  bar: 'votre bar',
  salon: 'votre salon',
  boutique: 'votre boutique',
  spa: 'votre spa',
  gym: 'votre salle',
  hotel: 'votre hôtel',
  office: 'vos bureaux',
};

/** Smaller than the catalogue's playlists: eight of them share the shop's tracks. */
const MADE_FOR_YOU_SELECTION: SelectionOptions = Object.freeze({ size: 20, minimum: 5, threshold: 0.55 });

interface Plan {
  kind: MadeForYouAxisKind;
  daypart?: GeneratedDaypart;
  name: string;
  axes: AxisWeights[];
  /** Tracks to keep out when enough others are left (a discovery avoids the signature's). */
  avoid?: ReadonlySet<number>;
  /** Newly composed tracks first, among equals. */
  preferNew?: boolean;
}

function moodsOf(answers: MadeForYouAnswers, businessType: GeneratedBusinessType): GeneratedMood[] {
  const chosen = [...new Set((answers.moods ?? []).filter(isGeneratedMood))];
  return chosen.length > 0 ? chosen : [DEFAULT_MOOD[businessType]];
}

/** A mood the shop did not choose, picked by the night among the others. */
function surpriseMood(moods: readonly GeneratedMood[], random: () => number): GeneratedMood {
  const others = GENERATED_MOODS.filter((mood) => !moods.includes(mood));
  return others[Math.floor(random() * others.length)] ?? 'festif';
}

export function assembleMadeForYou(tracks: readonly Track[], answers: MadeForYouAnswers, night: string): GeneratedPlaylist[] {
  const businessType = isGeneratedBusinessType(answers.businessType) ? answers.businessType : 'restaurant';
  const moods = moodsOf(answers, businessType);
  const filters = (answers.negativeFilters ?? []).flatMap((filter) =>
    Object.hasOwn(NEGATIVE_FILTERS, filter) ? [NEGATIVE_FILTERS[filter]] : [],
  );
  const allowed = distinctTracks(tracks).filter((track) => !filters.some((excluded) => excluded(track)));
  const energy = ENERGY_PROFILES[answers.energyLevel ?? ''] ?? ENERGY_PROFILES.equilibre;
  const lyrics = answers.lyricsPreference ?? 'both';
  const signature = moods[0];
  const seedText = [
    night,
    businessType,
    moods.join('+'),
    answers.energyLevel ?? '',
    lyrics,
    (answers.negativeFilters ?? []).join('+'),
  ].join('|');
  const random = seededRandom(seedOf(seedText));

  const business = { profile: BUSINESS_PROFILES[businessType], weight: 0.4 };
  const energyAxis = { profile: energy, weight: 0.25 };
  const moodAxis = (mood: GeneratedMood, weight = 0.35) => ({ profile: MOOD_PROFILES[mood], weight });
  const fitFor = (plan: Plan) => {
    const fit = (track: RankedTrack) => {
      let score = combinedFit(track, plan.axes);
      if (lyrics === 'instrumental' && VOCAL_GENRES.has(track.genre)) score -= 0.15;
      if (lyrics === 'with' && VOCAL_GENRES.has(track.genre)) score += 0.08;
      if (plan.avoid?.has(track.id)) score -= 0.25;
      if (plan.preferNew && isComposedId(track.id)) score += 0.1;
      return score;
    };
    return fit;
  };

  const plans: Plan[] = [
    { kind: 'signature', name: `Signature — ${BUSINESS_NAMES[businessType]}`, axes: [business, moodAxis(signature), energyAxis] },
  ];
  if (answers.daypartMode === 'static') {
    // A stable ambiance: the signature in each of the shop's other moods (or the neighbours of its one mood).
    const others = [...moods.slice(1), ...GENERATED_MOODS.filter((mood) => !moods.includes(mood))].slice(0, 3);
    for (const mood of others) {
      plans.push({
        kind: 'signature',
        name: `Ambiance ${MOOD_NAMES[mood]} — ${BUSINESS_NAMES[businessType]}`,
        axes: [business, moodAxis(mood), energyAxis],
      });
    }
  } else {
    for (const [daypart, name] of DAYPART_NAMES) {
      plans.push({
        kind: 'signature',
        daypart,
        name: `${name} ${MOOD_NAMES[signature]}`,
        axes: [business, moodAxis(signature, 0.25), energyAxis, { profile: DAYPART_PROFILES[daypart], weight: 0.35 }],
      });
    }
  }
  const discoveryMoods = [moods[1] ?? moods[0], moods[2] ?? surpriseMood(moods, random)];
  discoveryMoods.forEach((mood, index) => {
    plans.push({
      kind: 'discoveries',
      name: index === 0 ? `Découvertes ${MOOD_NAMES[mood]}` : `Nouveaux horizons ${MOOD_NAMES[mood]}`,
      axes: [business, moodAxis(mood, 0.45), energyAxis],
      preferNew: true,
    });
  });
  const wild = surpriseMood(moods, random);
  plans.push({
    kind: 'wildcard',
    name: `Pas de côté : ${MOOD_NAMES[wild]}`,
    axes: [{ profile: business.profile, weight: 0.2 }, moodAxis(wild, 0.6), energyAxis],
  });
  plans.push({
    kind: 'heures_creuses',
    name: 'Heures creuses',
    axes: [business, moodAxis('chill', 0.4), { profile: ENERGY_PROFILES.detente, weight: 0.35 }],
  });

  const signatureIds = new Set<number>();
  return plans.map((plan, index): GeneratedPlaylist => {
    if (plan.kind === 'discoveries' || plan.kind === 'wildcard') plan.avoid = signatureIds;
    const id = `mfy-${index + 1}-${plan.kind}${plan.daypart ? `-${plan.daypart}` : ''}`;
    const trackIds = selectTracks(allowed, fitFor(plan), seededRandom(seedOf(`${seedText}|${id}`)), MADE_FOR_YOU_SELECTION);
    if (index === 0) for (const trackId of trackIds) signatureIds.add(trackId);
    const axes: GeneratedPlaylist['axes'] = plan.daypart ? { kind: plan.kind, daypart: plan.daypart } : { kind: plan.kind };
    return { id, name: plan.name, trackIds, trackCount: trackIds.length, axes };
  });
}
