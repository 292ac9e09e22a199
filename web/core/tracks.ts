/**
 * The catalogue carried inside the application: tracks, curated playlists, genres, business types,
 * moods and the recommended playlists per business type. Read-only, except for the tracks composed on this
 * computer, which the composed catalogue (`core/composed/`) hands over so that every lookup by id knows them.
 * Tracks are referred to everywhere by their integer `id`, curated playlists by their kebab-case `id`.
 */
import { embeddedPlaylistCover, embeddedTrackCover, remotePlaylistCover, remoteTrackCover } from './catalogueCovers';
import { CONFIG } from './config';

export type GenreId =
  | 'all'
  | 'jazz-swing'
  | 'blues'
  | 'lounge'
  | 'pop'
  | 'chill'
  | 'ambient'
  | 'deep-house'
  | 'edm'
  | 'rnb'
  | 'classical'
  | 'bossa-nova'
  | 'world'
  | 'acoustic-folk'
  | 'soul-funk-disco'
  | 'lofi'
  | 'synthwave'
  | 'kids'
  | 'seasonal'
  | 'indie'
  | 'latin'
  | 'afrobeats';

export interface Genre {
  readonly id: GenreId;
  readonly name: string;
  readonly icon: string;
}

export const BUSINESS_TYPES = ['cafe', 'restaurant', 'bar', 'salon', 'boutique', 'spa', 'gym', 'hotel', 'office'] as const;
export type BusinessType = (typeof BUSINESS_TYPES)[number];

/** Display labels of the business types. */
export const BUSINESS_TYPE_LABELS: Readonly<Record<BusinessType, string>> = Object.freeze({
  cafe: 'Café',
  restaurant: 'Restaurant',
  bar: 'Bar',
  salon: 'Salon',
  boutique: 'Boutique',
  spa: 'Spa',
  gym: 'Salle de sport',
  hotel: 'Hôtel',
  office: 'Bureau',
});

export function isBusinessType(value: unknown): value is BusinessType {
  return typeof value === 'string' && (BUSINESS_TYPES as readonly string[]).includes(value);
}

/** Keys of the `moods` facet of the curated playlists. */
export const MOODS = ['jazz', 'chill', 'lounge', 'acoustic', 'pop', 'ambient', 'classical', 'energetic', 'electronic'] as const;
export type Mood = (typeof MOODS)[number];

export interface Track {
  readonly id: number;
  readonly title: string;
  readonly artist: string;
  readonly genre: GenreId;
  readonly subgenre: string;
  /** Nominal duration in seconds, for display and totals only; playback follows the audio file. */
  readonly duration: number;
  readonly bpm: number;
  readonly energy: number;
  /** Key name for display only; harmonic matching reads `camelot`. */
  readonly key: string;
  readonly camelot: string;
  readonly brightness: number;
  /** "/audio/{name}.mp3", served from the embedded assets. */
  readonly file: string;
  /** Address of the cover image (the embedded picture, or the image host's); see `Cover` for the fallback. */
  readonly cover: string;
}

export interface CuratedPlaylist {
  readonly id: string;
  readonly name: string;
  readonly icon: string;
  readonly description: string;
  readonly trackIds: readonly number[];
  readonly color: string;
  readonly bpmRange: readonly [number, number];
  readonly cover: string;
  readonly isDefault: true;
  readonly genres: readonly GenreId[];
  readonly businessTypes: readonly BusinessType[];
  readonly moods: readonly Mood[];
  /** Carried by the themed rows only, always "approved"; nothing reads it. */
  readonly _curationStatus?: 'approved';
}

/**
 * The cover of a catalogue track: the embedded picture, or the image host's when this build draws remote
 * covers (`remote`, `base` default to the build settings).
 */
export function trackCoverUrl(id: number, remote: boolean = CONFIG.remoteCovers, base: string = CONFIG.coverBaseUrl): string {
  return remote ? remoteTrackCover(id, base) : embeddedTrackCover(id);
}

/** The cover of a curated playlist, chosen as for tracks. */
export function playlistCoverUrl(id: string, remote: boolean = CONFIG.remoteCovers, base: string = CONFIG.coverBaseUrl): string {
  return remote ? remotePlaylistCover(id, base) : embeddedPlaylistCover(id);
}

type TrackRow = Omit<Track, 'cover'>;

// prettier-ignore
const TRACK_ROWS: readonly TrackRow[] = [
  { id: 1, title: 'Café du Matin', artist: 'Calmeria AI', genre: 'jazz-swing', subgenre: 'Jazz Café', duration: 90, bpm: 95, energy: 35, key: 'Bb', camelot: '6A', brightness: 45, file: '/audio/jazz_cafe.mp3' },
  { id: 2, title: 'Dîner aux Chandelles', artist: 'Calmeria AI', genre: 'lounge', subgenre: 'Dîner Lounge', duration: 90, bpm: 78, energy: 25, key: 'Dm', camelot: '7A', brightness: 38, file: '/audio/lounge_dinner.mp3' },
  { id: 3, title: 'Bossa do Sol', artist: 'Calmeria AI', genre: 'bossa-nova', subgenre: 'Bossa Nova', duration: 90, bpm: 110, energy: 40, key: 'Am', camelot: '8A', brightness: 52, file: '/audio/bossa_nova.mp3' },
  { id: 4, title: 'Zen Garden', artist: 'Calmeria AI', genre: 'ambient', subgenre: 'Ambient & Spa', duration: 90, bpm: 65, energy: 15, key: 'C', camelot: '8B', brightness: 28, file: '/audio/zen_spa.mp3' },
  { id: 5, title: 'Soft Afternoon', artist: 'Calmeria AI', genre: 'chill', subgenre: 'Chill Downtempo', duration: 90, bpm: 78, energy: 30, key: 'G', camelot: '9B', brightness: 42, file: '/audio/chill_soft.mp3' },
  { id: 6, title: 'Boutique Stroll', artist: 'Calmeria AI', genre: 'indie', subgenre: 'Indie Pop', duration: 90, bpm: 105, energy: 55, key: 'E', camelot: '12B', brightness: 62, file: '/audio/pop_shopping.mp3' },
  { id: 7, title: 'Grand Hotel', artist: 'Calmeria AI', genre: 'lounge', subgenre: 'Elegant Lounge', duration: 90, bpm: 72, energy: 28, key: 'F', camelot: '7B', brightness: 40, file: '/audio/elegant_lounge.mp3' },
  { id: 8, title: 'Power Pulse', artist: 'Calmeria AI', genre: 'edm', subgenre: 'Electronic Energy', duration: 90, bpm: 124, energy: 80, key: 'Am', camelot: '8A', brightness: 72, file: '/audio/electro_workout.mp3' },
  { id: 9, title: 'Late Night Groove', artist: 'Calmeria AI', genre: 'deep-house', subgenre: 'Deep House', duration: 90, bpm: 118, energy: 55, key: 'Gm', camelot: '6A', brightness: 50, file: '/audio/deep_house.mp3' },
  { id: 10, title: 'Velvet Hours', artist: 'Calmeria AI', genre: 'rnb', subgenre: 'Smooth R&B', duration: 90, bpm: 88, energy: 50, key: 'Db', camelot: '12A', brightness: 55, file: '/audio/urban.mp3' },
  { id: 11, title: 'The Trip', artist: 'Still Corners', genre: 'indie', subgenre: 'Dream Pop', duration: 210, bpm: 100, energy: 45, key: 'A', camelot: '11B', brightness: 48, file: '/audio/the_trip.mp3' },
];

/** The eleven tracks, in ascending `id` order (views that filter keep this order). */
export const TRACKS: readonly Track[] = Object.freeze(TRACK_ROWS.map((row) => Object.freeze({ ...row, cover: trackCoverUrl(row.id) })));

type PlaylistRow = Omit<CuratedPlaylist, 'cover' | 'isDefault'>;

/** The six core playlists. */
const CORE_PLAYLIST_ROWS: readonly PlaylistRow[] = [
  {
    id: 'morning-coffee',
    name: 'Morning Coffee',
    icon: '☕',
    description: 'Café spé, boulangerie, coworking & brunch',
    trackIds: [1, 3, 5],
    color: '#C28B5C',
    bpmRange: [70, 100],
    genres: ['lounge', 'jazz-swing', 'chill'],
    businessTypes: ['restaurant', 'salon', 'office'],
    moods: ['chill', 'jazz', 'lounge'],
  },
  {
    id: 'soir-elegance',
    name: 'Soir Elegance',
    icon: '🍷',
    description: 'Resto chic, bistronomie, hôtel lux & bar à vin',
    trackIds: [2, 7, 5],
    color: '#4A0E4E',
    bpmRange: [60, 80],
    genres: ['lounge', 'jazz-swing'],
    businessTypes: ['restaurant', 'hotel', 'bar'],
    moods: ['lounge', 'classical'],
  },
  {
    id: 'zen-wellness',
    name: 'Zen Wellness',
    icon: '🧘',
    description: 'Spa, yoga, pilates & instituts beauté',
    trackIds: [4, 5, 11],
    color: '#006D6F',
    bpmRange: [50, 75],
    genres: ['ambient', 'chill'],
    businessTypes: ['spa', 'salon', 'hotel'],
    moods: ['ambient', 'chill', 'classical'],
  },
  {
    id: 'modern-days',
    name: 'Modern Days',
    icon: '✨',
    description: 'Boutique hôtel, concept store, mode, coiffeurs',
    trackIds: [6, 11, 10],
    color: '#D17BB0',
    bpmRange: [90, 115],
    genres: ['indie', 'chill'],
    businessTypes: ['boutique', 'salon', 'hotel', 'office'],
    moods: ['acoustic', 'pop'],
  },
  {
    id: 'cocktail-time',
    name: 'Cocktail Time',
    icon: '🍸',
    description: 'Terrasse, apéro, beach bar & rooftop',
    trackIds: [9, 5, 3],
    color: '#FF7F50',
    bpmRange: [95, 120],
    genres: ['edm', 'rnb', 'indie'],
    businessTypes: ['bar', 'restaurant'],
    moods: ['energetic', 'pop'],
  },
  {
    id: 'movement',
    name: 'Movement',
    icon: '⚡',
    description: 'Bar soirée, club lounge, gym & retail actif',
    trackIds: [8, 9, 10],
    color: '#FF4500',
    bpmRange: [110, 130],
    genres: ['edm', 'deep-house'],
    businessTypes: ['gym', 'bar'],
    moods: ['energetic', 'electronic'],
  },
];

/** The thirty themed playlists, kept as one JSON text (the form in which curation delivers them). */
const THEMED_PLAYLISTS_JSON = `[
  {"id": "cafe-matin", "name": "Café du Matin", "icon": "☕", "description": "Ambiance douce pour bien démarrer la journée", "trackIds": [1, 5, 3, 7, 11], "color": "#D4956A", "bpmRange": [70, 95], "genres": ["jazz-swing", "lounge", "chill"], "businessTypes": ["restaurant", "office"], "moods": ["jazz", "chill", "lounge"], "_curationStatus": "approved"},
  {"id": "cafe-brunch", "name": "Brunch Vibes", "icon": "🥐", "description": "Détente et bonne humeur pour un brunch réussi", "trackIds": [3, 1, 5, 6, 11], "color": "#F4A261", "bpmRange": [85, 110], "genres": ["bossa-nova", "indie", "chill"], "businessTypes": ["restaurant", "salon"], "moods": ["chill", "acoustic", "pop"], "_curationStatus": "approved"},
  {"id": "cafe-cosy", "name": "Cosy Corner", "icon": "🕯️", "description": "Chaleureux et feutré pour un café douillet", "trackIds": [5, 4, 1, 7, 2], "color": "#8B5E3C", "bpmRange": [60, 85], "genres": ["chill", "ambient", "lounge"], "businessTypes": ["restaurant", "hotel"], "moods": ["chill", "ambient", "lounge"], "_curationStatus": "approved"},
  {"id": "cafe-coworking", "name": "Focus Flow", "icon": "💻", "description": "Concentration et productivité pour coworkers", "trackIds": [5, 11, 4, 1, 6], "color": "#4A7C94", "bpmRange": [75, 100], "genres": ["chill", "indie", "ambient"], "businessTypes": ["office"], "moods": ["chill", "acoustic", "ambient"], "_curationStatus": "approved"},
  {"id": "resto-bistro", "name": "Bistro Parisien", "icon": "🥖", "description": "L'âme d'un bistro authentique et convivial", "trackIds": [1, 3, 7, 2, 5], "color": "#C0392B", "bpmRange": [80, 105], "genres": ["jazz-swing", "bossa-nova", "lounge"], "businessTypes": ["restaurant"], "moods": ["jazz", "lounge", "chill"], "_curationStatus": "approved"},
  {"id": "resto-gastro", "name": "Table Gastronomique", "icon": "🍽️", "description": "Élégance et raffinement pour grande table", "trackIds": [2, 7, 4, 5, 1], "color": "#2C3E50", "bpmRange": [55, 80], "genres": ["lounge", "ambient", "jazz-swing"], "businessTypes": ["restaurant", "hotel"], "moods": ["lounge", "classical", "ambient"], "_curationStatus": "approved"},
  {"id": "resto-aperitif", "name": "L'Heure de l'Apéro", "icon": "🥂", "description": "Apéritif festif et décontracté", "trackIds": [9, 3, 6, 5, 10], "color": "#F39C12", "bpmRange": [95, 120], "genres": ["deep-house", "bossa-nova", "indie"], "businessTypes": ["restaurant", "bar"], "moods": ["energetic", "pop", "lounge"], "_curationStatus": "approved"},
  {"id": "resto-sunday-vibes", "name": "Sunday Vibes", "icon": "🌿", "description": "Dimanche en douceur, brunch relaxant", "trackIds": [3, 5, 11, 1, 4], "color": "#27AE60", "bpmRange": [70, 95], "genres": ["bossa-nova", "chill", "indie"], "businessTypes": ["restaurant"], "moods": ["chill", "acoustic", "lounge"], "_curationStatus": "approved"},
  {"id": "bar-happy-hour", "name": "Happy Hour", "icon": "🍻", "description": "Ambiance pré-soirée, énergie montante", "trackIds": [9, 10, 6, 8, 3], "color": "#E74C3C", "bpmRange": [100, 125], "genres": ["deep-house", "rnb", "indie"], "businessTypes": ["bar", "restaurant"], "moods": ["energetic", "pop", "electronic"], "_curationStatus": "approved"},
  {"id": "bar-rooftop", "name": "Rooftop Sunset", "icon": "🌅", "description": "Coucher de soleil sur les toits de la ville", "trackIds": [10, 9, 5, 6, 11], "color": "#E67E22", "bpmRange": [95, 115], "genres": ["rnb", "deep-house", "chill"], "businessTypes": ["bar", "hotel"], "moods": ["energetic", "lounge", "pop"], "_curationStatus": "approved"},
  {"id": "bar-jazz-club", "name": "Jazz Club", "icon": "🎷", "description": "L'authenticité d'un vrai club de jazz", "trackIds": [1, 7, 2, 3, 5], "color": "#1A1A2E", "bpmRange": [75, 105], "genres": ["jazz-swing", "lounge", "bossa-nova"], "businessTypes": ["bar", "restaurant", "hotel"], "moods": ["jazz", "lounge", "classical"], "_curationStatus": "approved"},
  {"id": "salon-detente", "name": "Détente Absolue", "icon": "✂️", "description": "Relaxation douce pour coiffeurs et beauty", "trackIds": [4, 5, 7, 1, 11], "color": "#A29BFE", "bpmRange": [60, 85], "genres": ["ambient", "chill", "lounge"], "businessTypes": ["salon", "spa"], "moods": ["chill", "ambient", "lounge"], "_curationStatus": "approved"},
  {"id": "salon-modern", "name": "Urban Style", "icon": "💇", "description": "Tendance et urban pour salon moderne", "trackIds": [6, 10, 11, 9, 5], "color": "#6C5CE7", "bpmRange": [90, 115], "genres": ["indie", "rnb", "chill"], "businessTypes": ["salon", "boutique"], "moods": ["pop", "acoustic", "energetic"], "_curationStatus": "approved"},
  {"id": "salon-luxe", "name": "Salon Prestige", "icon": "💎", "description": "Élégance premium pour instituts haut de gamme", "trackIds": [7, 2, 4, 5, 1], "color": "#B8860B", "bpmRange": [55, 80], "genres": ["lounge", "ambient", "jazz-swing"], "businessTypes": ["salon", "hotel", "spa"], "moods": ["lounge", "classical", "chill"], "_curationStatus": "approved"},
  {"id": "salon-energique", "name": "Energie Positive", "icon": "⚡", "description": "Motivation et bonne humeur pour salon dynamique", "trackIds": [8, 6, 10, 9, 11], "color": "#FD79A8", "bpmRange": [105, 130], "genres": ["edm", "indie", "rnb"], "businessTypes": ["salon", "gym"], "moods": ["energetic", "pop", "electronic"], "_curationStatus": "approved"},
  {"id": "boutique-pop-fashion", "name": "Fashion Week", "icon": "👗", "description": "Tendance et chic pour boutique mode", "trackIds": [6, 11, 10, 9, 5], "color": "#E84393", "bpmRange": [95, 120], "genres": ["indie", "rnb", "chill"], "businessTypes": ["boutique", "salon"], "moods": ["pop", "energetic", "acoustic"], "_curationStatus": "approved"},
  {"id": "boutique-concept-store", "name": "Concept Store", "icon": "🛍️", "description": "Curated et lifestyle pour concept store", "trackIds": [11, 6, 5, 3, 10], "color": "#2D3436", "bpmRange": [88, 112], "genres": ["indie", "chill", "bossa-nova"], "businessTypes": ["boutique"], "moods": ["acoustic", "chill", "pop"], "_curationStatus": "approved"},
  {"id": "boutique-mode-douce", "name": "Mode Douce", "icon": "🌸", "description": "Douceur et bienveillance pour boutique lifestyle", "trackIds": [5, 11, 3, 1, 6], "color": "#DDA0DD", "bpmRange": [75, 100], "genres": ["chill", "indie", "bossa-nova"], "businessTypes": ["boutique", "salon"], "moods": ["chill", "acoustic", "lounge"], "_curationStatus": "approved"},
  {"id": "spa-meditation", "name": "Méditation Profonde", "icon": "🧘", "description": "Plénitude et sérénité pour séances de méditation", "trackIds": [4, 5, 7, 11, 2], "color": "#00B894", "bpmRange": [45, 70], "genres": ["ambient", "chill", "lounge"], "businessTypes": ["spa", "hotel"], "moods": ["ambient", "chill", "classical"], "_curationStatus": "approved"},
  {"id": "spa-massage", "name": "Massage & Détente", "icon": "💆", "description": "Relaxation totale pour massages et soins", "trackIds": [4, 2, 5, 7, 1], "color": "#0984E3", "bpmRange": [55, 80], "genres": ["ambient", "lounge", "chill"], "businessTypes": ["spa", "salon"], "moods": ["ambient", "chill", "lounge"], "_curationStatus": "approved"},
  {"id": "spa-yoga-flow", "name": "Yoga Flow", "icon": "🌊", "description": "Fluidité et équilibre pour pratique yoga", "trackIds": [4, 5, 3, 11, 7], "color": "#74B9FF", "bpmRange": [65, 90], "genres": ["ambient", "bossa-nova", "chill"], "businessTypes": ["spa", "gym"], "moods": ["ambient", "chill", "acoustic"], "_curationStatus": "approved"},
  {"id": "spa-sauna", "name": "Sauna Nordique", "icon": "🌲", "description": "Chaleur et silence pour espace sauna", "trackIds": [4, 7, 5, 2, 1], "color": "#A0522D", "bpmRange": [50, 75], "genres": ["ambient", "lounge", "chill"], "businessTypes": ["spa", "hotel"], "moods": ["ambient", "classical", "chill"], "_curationStatus": "approved"},
  {"id": "gym-cardio", "name": "Cardio Blast", "icon": "🏃", "description": "Haute intensité pour entraînement cardio", "trackIds": [8, 9, 10, 6, 11], "color": "#E17055", "bpmRange": [120, 135], "genres": ["edm", "deep-house", "rnb"], "businessTypes": ["gym"], "moods": ["energetic", "electronic", "pop"], "_curationStatus": "approved"},
  {"id": "gym-musculation", "name": "Power Training", "icon": "💪", "description": "Force et endurance pour musculation intense", "trackIds": [8, 10, 9, 6, 11], "color": "#D63031", "bpmRange": [115, 135], "genres": ["edm", "rnb", "deep-house"], "businessTypes": ["gym"], "moods": ["energetic", "electronic", "pop"], "_curationStatus": "approved"},
  {"id": "gym-yoga-doux", "name": "Yoga Doux", "icon": "🕊️", "description": "Respiration et souplesse pour yoga restaurateur", "trackIds": [4, 5, 11, 3, 7], "color": "#55EFC4", "bpmRange": [60, 85], "genres": ["ambient", "chill", "bossa-nova"], "businessTypes": ["gym", "spa"], "moods": ["chill", "ambient", "acoustic"], "_curationStatus": "approved"},
  {"id": "hotel-lobby-elegant", "name": "Grand Lobby", "icon": "🏨", "description": "Accueil chaleureux et sophistiqué de grand hôtel", "trackIds": [7, 2, 1, 5, 4], "color": "#636E72", "bpmRange": [65, 90], "genres": ["lounge", "jazz-swing", "ambient"], "businessTypes": ["hotel", "restaurant"], "moods": ["lounge", "classical", "chill"], "_curationStatus": "approved"},
  {"id": "hotel-rooftop-pool", "name": "Rooftop Pool", "icon": "🏊", "description": "Détente luxueuse au bord de la piscine", "trackIds": [3, 10, 9, 5, 6], "color": "#00CEC9", "bpmRange": [90, 115], "genres": ["bossa-nova", "rnb", "deep-house"], "businessTypes": ["hotel", "spa"], "moods": ["lounge", "energetic", "chill"], "_curationStatus": "approved"},
  {"id": "hotel-spa-wellness", "name": "Wellness Retreat", "icon": "🌺", "description": "Bien-être total dans un cadre luxueux", "trackIds": [4, 7, 5, 2, 11], "color": "#6A0572", "bpmRange": [55, 80], "genres": ["ambient", "lounge", "chill"], "businessTypes": ["hotel", "spa"], "moods": ["ambient", "classical", "lounge"], "_curationStatus": "approved"},
  {"id": "office-focus", "name": "Deep Focus", "icon": "🎯", "description": "Concentration maximale pour travail intense", "trackIds": [5, 4, 11, 1, 7], "color": "#353B48", "bpmRange": [70, 95], "genres": ["chill", "ambient", "lounge"], "businessTypes": ["office"], "moods": ["chill", "ambient", "acoustic"], "_curationStatus": "approved"},
  {"id": "office-creativity", "name": "Creativity Boost", "icon": "🎨", "description": "Inspiration et créativité pour projets créatifs", "trackIds": [11, 6, 3, 5, 10], "color": "#F9CA24", "bpmRange": [85, 108], "genres": ["indie", "bossa-nova", "chill"], "businessTypes": ["office"], "moods": ["acoustic", "pop", "chill"], "_curationStatus": "approved"}
]`;

function toCuratedPlaylist(row: PlaylistRow): CuratedPlaylist {
  return Object.freeze({ ...row, cover: playlistCoverUrl(row.id), isDefault: true as const });
}

/** All 36 curated playlists: the core rows first, then the themed rows. */
export const CURATED_PLAYLISTS: readonly CuratedPlaylist[] = Object.freeze(
  [...CORE_PLAYLIST_ROWS, ...(JSON.parse(THEMED_PLAYLISTS_JSON) as PlaylistRow[])].map(toCuratedPlaylist),
);

/** The genre list; `all` stands for no genre filter. */
export const GENRES: readonly Genre[] = Object.freeze([
  { id: 'all', name: 'Tout', icon: '🎵' },
  { id: 'jazz-swing', name: 'Jazz & Swing', icon: '🎷' },
  { id: 'blues', name: 'Blues', icon: '🎸' },
  { id: 'lounge', name: 'Lounge', icon: '🍸' },
  { id: 'pop', name: 'Pop', icon: '✨' },
  { id: 'chill', name: 'Chill', icon: '🌿' },
  { id: 'ambient', name: 'Ambient', icon: '🌌' },
  { id: 'deep-house', name: 'Deep House', icon: '🎧' },
  { id: 'edm', name: 'EDM', icon: '⚡' },
  { id: 'rnb', name: 'R&B', icon: '💜' },
  { id: 'classical', name: 'Classique', icon: '🎻' },
  { id: 'bossa-nova', name: 'Bossa Nova', icon: '🌴' },
  { id: 'world', name: 'World', icon: '🌍' },
  { id: 'acoustic-folk', name: 'Acoustic Folk', icon: '🪕' },
  { id: 'soul-funk-disco', name: 'Soul Funk Disco', icon: '🕺' },
  { id: 'lofi', name: 'Lo-fi', icon: '🎚️' },
  { id: 'synthwave', name: 'Synthwave', icon: '🌃' },
  { id: 'kids', name: 'Kids', icon: '🧸' },
  { id: 'seasonal', name: 'Seasonal', icon: '🎄' },
  { id: 'indie', name: 'Indie', icon: '🎤' },
  { id: 'latin', name: 'Latin', icon: '🪘' },
  { id: 'afrobeats', name: 'Afrobeats', icon: '🥁' },
]);

/** Recommended core playlists per business type, in display order; `office` has none. */
export const BUSINESS_PLAYLISTS: Readonly<Partial<Record<BusinessType, readonly string[]>>> = Object.freeze({
  cafe: ['morning-coffee', 'modern-days', 'zen-wellness'],
  restaurant: ['soir-elegance', 'morning-coffee', 'cocktail-time', 'zen-wellness'],
  bar: ['cocktail-time', 'soir-elegance', 'movement', 'modern-days'],
  salon: ['modern-days', 'morning-coffee', 'zen-wellness'],
  boutique: ['modern-days', 'morning-coffee', 'cocktail-time'],
  spa: ['zen-wellness', 'morning-coffee', 'soir-elegance'],
  gym: ['movement', 'cocktail-time'],
  hotel: ['soir-elegance', 'morning-coffee', 'modern-days', 'zen-wellness'],
});

const TRACKS_BY_ID: ReadonlyMap<number, Track> = new Map(TRACKS.map((track) => [track.id, track]));
const PLAYLISTS_BY_ID: ReadonlyMap<string, CuratedPlaylist> = new Map(CURATED_PLAYLISTS.map((playlist) => [playlist.id, playlist]));

/** A genre's display name ("Jazz & Swing"), or the key itself for a genre the list does not know. */
export function genreName(genre: string): string {
  return GENRES.find((entry) => entry.id === genre)?.name ?? genre;
}

let composedById: ReadonlyMap<number, Track> = new Map();
let everyTrack: readonly Track[] = TRACKS;

/** Replaces the composed tracks every lookup knows (ids never collide with the catalogue's). */
export function setComposedTracks(tracks: readonly Track[]): void {
  const composed = tracks.filter((track) => !TRACKS_BY_ID.has(track.id));
  composedById = new Map(composed.map((track) => [track.id, track]));
  everyTrack = composed.length === 0 ? TRACKS : Object.freeze([...TRACKS, ...composed]);
}

/** The catalogue, then the composed tracks (oldest first); `TRACKS` itself while there are none. */
export function allTracks(): readonly Track[] {
  return everyTrack;
}

export function getTrackById(id: number): Track | undefined {
  return TRACKS_BY_ID.get(id) ?? composedById.get(id);
}

export function getCuratedPlaylistById(id: string): CuratedPlaylist | undefined {
  return PLAYLISTS_BY_ID.get(id);
}

/** The tracks (catalogue or composed) of a list of ids, in the list's order; unknown ids are skipped. */
export function tracksForIds(ids: readonly number[]): Track[] {
  return ids.flatMap((id) => {
    const track = getTrackById(id);
    return track ? [track] : [];
  });
}

/** Colour pairs picked by `gradientForName`. */
export const GRADIENT_PALETTE: readonly (readonly [string, string])[] = Object.freeze([
  ['#C28B5C', '#8B5E3C'],
  ['#4A0E4E', '#8B1A8C'],
  ['#006D6F', '#00A3A5'],
  ['#D17BB0', '#9B4D80'],
  ['#FF7F50', '#CC5522'],
  ['#FF4500', '#CC2200'],
  ['#3A7BD5', '#1A4A9C'],
  ['#2ECC71', '#1A7A44'],
  ['#F39C12', '#C0770A'],
  ['#E74C3C', '#A93226'],
  ['#9B59B6', '#6C3483'],
  ['#1ABC9C', '#148F77'],
]);

/** Index into `GRADIENT_PALETTE` for a name (djb2-xor over UTF-16 code units); empty or missing = "default". */
export function gradientIndexForName(name?: string | null): number {
  const text = name ? name : 'default';
  let h = 5381;
  for (let i = 0; i < text.length; i++) {
    h = Math.imul(h, 33) ^ text.charCodeAt(i);
  }
  return Math.abs(h) % GRADIENT_PALETTE.length;
}

/** A deterministic CSS gradient for any name, used wherever a cover is missing. */
export function gradientForName(name?: string | null, angle = 135): string {
  const [first, second] = GRADIENT_PALETTE[gradientIndexForName(name)];
  return `linear-gradient(${angle}deg, ${first} 0%, ${second} 100%)`;
}
