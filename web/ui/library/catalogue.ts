/**
 * The library's catalogue of playlists generated for the shop by the service: filter chips drawn from the
 * playlists' axes, the three sort orders and the French labels. Pure functions; the panel holds the state.
 */
import type { DefaultPlaylist } from '../../account/rpc/rpcContract';

export type CatalogueSort = 'default' | 'name' | 'trackCount';
export type CatalogueDisplay = 'grid' | 'list';

type Axis = 'businessType' | 'mood' | 'daypart';

const AXIS_PREFIX: Readonly<Record<Axis, string>> = { businessType: 'bt', mood: 'mood', daypart: 'daypart' };
const AXES: readonly Axis[] = ['businessType', 'mood', 'daypart'];

const AXIS_LABELS: Readonly<Record<Axis, Readonly<Record<string, string>>>> = {
  businessType: {
    restaurant: 'Restaurants',
    bar: 'Bars',
    salon: 'Salons',
    boutique: 'Boutiques',
    spa: 'Spas',
    gym: 'Salles de sport',
    hotel: 'Hôtels',
    office: 'Bureaux',
  },
  mood: { chill: 'Chill', cosy: 'Cosy', energique: 'Énergique', sophistique: 'Sophistiqué', festif: 'Festif', trendy: 'Tendance' },
  daypart: { morning: 'Matin', lunch: 'Déjeuner', afternoon: 'Après-midi', evening: 'Soir' },
};

export const MAX_CHIPS = 12;

export interface CatalogueChip {
  /** `all`, `bt:{value}`, `mood:{value}` or `daypart:{value}`. */
  id: string;
  label: string;
  count: number;
}

/** The French label of an axis value; a value without one is shown unchanged. */
export function axisLabel(axis: Axis, value: string): string {
  return Object.hasOwn(AXIS_LABELS[axis], value) ? AXIS_LABELS[axis][value] : value;
}

function axisValue(playlist: DefaultPlaylist, axis: Axis): string | null {
  const value = playlist.axes?.[axis];
  return typeof value === 'string' && value !== '' ? value : null;
}

/**
 * Keeps the answer's playlists that can be shown: records with a text id. Anything else (a stale or
 * broken entry from the service) is dropped rather than drawn as a broken card.
 */
export function usablePlaylists(answer: unknown): DefaultPlaylist[] {
  const list = answer !== null && typeof answer === 'object' ? (answer as { playlists?: unknown }).playlists : null;
  if (!Array.isArray(list)) return [];
  return list.filter(
    (item): item is DefaultPlaylist => item !== null && typeof item === 'object' && typeof item.id === 'string' && item.id !== '',
  );
}

/**
 * "Tout", then the business types, moods and dayparts met in the playlists' axes; within an axis the most
 * frequent first, ties in the order first met. At most twelve in all.
 */
export function buildChips(playlists: readonly DefaultPlaylist[]): CatalogueChip[] {
  const chips: CatalogueChip[] = [{ id: 'all', label: 'Tout', count: playlists.length }];
  for (const axis of AXES) {
    const counts = new Map<string, number>();
    for (const playlist of playlists) {
      const value = axisValue(playlist, axis);
      if (value !== null) counts.set(value, (counts.get(value) ?? 0) + 1);
    }
    // Map keeps insertion order and the sort is stable: ties stay in the order first met.
    const ranked = [...counts].sort((a, b) => b[1] - a[1]);
    for (const [value, count] of ranked) chips.push({ id: `${AXIS_PREFIX[axis]}:${value}`, label: axisLabel(axis, value), count });
  }
  return chips.slice(0, MAX_CHIPS);
}

/** The playlists a chip keeps: all of them for `all`, else those whose axis equals the chip's value. */
export function filterByChip(playlists: readonly DefaultPlaylist[], chipId: string): DefaultPlaylist[] {
  if (chipId === 'all') return [...playlists];
  const separator = chipId.indexOf(':');
  const prefix = chipId.slice(0, separator);
  const value = chipId.slice(separator + 1);
  const axis = AXES.find((candidate) => AXIS_PREFIX[candidate] === prefix);
  if (separator < 0 || !axis) return [];
  return playlists.filter((playlist) => axisValue(playlist, axis) === value);
}

function generatedTime(playlist: DefaultPlaylist): number {
  const { generatedAt } = playlist;
  if (generatedAt === null || generatedAt === undefined) return Number.NEGATIVE_INFINITY;
  const time = new Date(generatedAt).getTime();
  return Number.isNaN(time) ? Number.NEGATIVE_INFINITY : time;
}

function pinRank(playlist: DefaultPlaylist): number {
  const position = playlist.pinnedPosition;
  return typeof position === 'number' && Number.isFinite(position) ? position : Number.POSITIVE_INFINITY;
}

const byName = new Intl.Collator('fr');

export function sortCatalogue(playlists: readonly DefaultPlaylist[], sort: CatalogueSort): DefaultPlaylist[] {
  const sorted = [...playlists];
  switch (sort) {
    case 'name':
      return sorted.sort((a, b) => byName.compare(a.name ?? '', b.name ?? ''));
    case 'trackCount':
      return sorted.sort((a, b) => (b.trackCount ?? 0) - (a.trackCount ?? 0));
    default:
      // Pinned first by position; equal positions (all unpinned ones included) newest first.
      return sorted.sort((a, b) => pinRank(a) - pinRank(b) || compareNewestFirst(a, b));
  }
}

function compareNewestFirst(a: DefaultPlaylist, b: DefaultPlaylist): number {
  const ta = generatedTime(a);
  const tb = generatedTime(b);
  if (ta === tb) return 0;
  return tb > ta ? 1 : -1;
}

export function isPinned(playlist: DefaultPlaylist): boolean {
  return pinRank(playlist) !== Number.POSITIVE_INFINITY;
}

export function catalogueCountLabel(count: number): string {
  return `${count} playlist${count === 1 ? '' : 's'} dans le catalogue`;
}

export const SORT_LABELS: Readonly<Record<CatalogueSort, string>> = {
  default: 'Tri par défaut',
  name: 'Nom A→Z',
  trackCount: 'Nb de titres',
};
