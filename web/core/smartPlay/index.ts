// Smart play: pure choices over the catalogue (harmony, tempo, energy, recency, business and daypart).
export { CAMELOT_COMPATIBLE, camelotNeighbours } from './camelot';
export { BUSINESS_ENERGY_CURVES, BUSINESS_RULES, DAYPARTS, DEFAULT_CONTEXT_SCORE, TIME_OF_DAY_RULES, type Daypart } from './rules';
export { currentDaypart, daypartOfHour } from './dayparts';
export { recencyPenalty, rerankMMR, scoreContext, scoreTransition, trackSimilarity, type ScoredItem } from './scoring';
export { pickNextTrack, type PickOptions } from './pickNextTrack';
export { generatePlaylist, type PlaylistOptions } from './generatePlaylist';
export { buildMoodArc } from './moodArc';
export type { PlayedEntry, RandomSource, SmartTrack } from './smartTrack';
