// The business cards of the home page: the filters of its playlists, in display order.
import { Coffee, Dumbbell, Flower2, Hotel, Scissors, ShoppingBag, UtensilsCrossed, Wine, type LucideIcon } from 'lucide-react';
import type { BusinessType } from '../../core/tracks';

export type BusinessCardKey = Exclude<BusinessType, 'office'>;

export interface BusinessCard {
  key: BusinessCardKey;
  label: string;
  Icon: LucideIcon;
}

export const BUSINESS_CARDS: readonly BusinessCard[] = Object.freeze([
  { key: 'cafe', label: 'Café & Boulangerie', Icon: Coffee },
  { key: 'restaurant', label: 'Restaurant', Icon: UtensilsCrossed },
  { key: 'bar', label: 'Bar & Cocktail', Icon: Wine },
  { key: 'salon', label: 'Salon de coiffure', Icon: Scissors },
  { key: 'boutique', label: 'Boutique', Icon: ShoppingBag },
  { key: 'spa', label: 'Spa & Bien-être', Icon: Flower2 },
  { key: 'gym', label: 'Salle de sport', Icon: Dumbbell },
  { key: 'hotel', label: 'Hôtel', Icon: Hotel },
]);

/** "Playlists pour votre hôtel" with a card selected, "Toutes les playlists" without. */
export function playlistsHeading(selected: BusinessCardKey | null): string {
  const card = BUSINESS_CARDS.find((entry) => entry.key === selected);
  return card ? `Playlists pour votre ${card.label.toLowerCase()}` : 'Toutes les playlists';
}
