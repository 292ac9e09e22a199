/** The tab bar of field mode. */
import { Inbox, List, Map, UserRound, type LucideIcon } from 'lucide-react';
import { haptic } from '../components/haptics';

export type FieldTab = 'map' | 'list' | 'inbox' | 'profile';

const TABS: readonly { id: FieldTab; label: string; icon: LucideIcon }[] = [
  { id: 'map', label: 'Carte', icon: Map },
  { id: 'list', label: 'Liste', icon: List },
  { id: 'inbox', label: 'Inbox', icon: Inbox },
  { id: 'profile', label: 'Profil', icon: UserRound },
];

export function FieldBottomTabs({ active, onChange }: { active: FieldTab; onChange: (tab: FieldTab) => void }) {
  return (
    <nav className="field-tabs" role="tablist" aria-label="Mode terrain" data-testid="field-bottom-tabs">
      {TABS.map(({ id, label, icon: Icon }) => (
        <button
          key={id}
          type="button"
          role="tab"
          aria-selected={active === id}
          className="field-tabs__tab"
          onClick={() => {
            haptic('selection');
            onChange(id);
          }}
        >
          <Icon size={22} aria-hidden="true" />
          <span>{label}</span>
        </button>
      ))}
    </nav>
  );
}
