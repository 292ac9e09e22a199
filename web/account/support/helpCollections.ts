// The collections of the help centre, in the order the help views list them.

export interface HelpCollection {
  id: string;
  name: string;
  /** Name of the icon the widget draws for the collection (see `SAVChatWidget`). */
  iconName: string;
  description: string;
}

export const HELP_COLLECTIONS: readonly HelpCollection[] = [
  { id: 'account', name: 'Compte & abonnement', iconName: 'User', description: 'Gérer votre compte, abonnement, facturation' },
  { id: 'billing', name: 'Facturation', iconName: 'CreditCard', description: 'Paiements, factures, remboursements, TVA' },
  {
    id: 'audio',
    name: 'Audio & lecture',
    iconName: 'Music',
    description: 'Crossfade, volume, formats audio, qualité, problèmes de lecture',
  },
  { id: 'multizone', name: 'Multi-zone', iconName: 'Layers', description: 'Créer des zones, planning, Sonos, AirPlay, synchronisation' },
  { id: 'compliance', name: 'Conformité légale', iconName: 'Shield', description: 'AI Act art.50, SACEM/SPRE, C2PA, RGPD' },
  { id: 'commerce', name: 'Configuration commerce', iconName: 'Store', description: 'Type établissement, BPM par contexte, ambiance' },
  { id: 'employee', name: 'Mode employé', iconName: 'Lock', description: 'Configurer PIN, mode kiosque, oubli de PIN' },
  { id: 'contact', name: 'Contact équipe', iconName: 'MessageCircle', description: 'Email support, urgences, horaires, SLA' },
];

export function findCollection(id: string | null | undefined): HelpCollection | undefined {
  return id ? HELP_COLLECTIONS.find((collection) => collection.id === id) : undefined;
}
