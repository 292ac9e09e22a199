// The phone layout's tab bar.
import { CalendarClock, Ellipsis, House, Library } from 'lucide-react';
import { NavLink } from '../router';
import { haptic } from '../components/haptics';

const TABS = [
  { label: 'Accueil', to: '/', icon: House, end: true },
  { label: 'Bibliothèque', to: '/library', icon: Library, end: false },
  { label: 'Programmation', to: '/schedule', icon: CalendarClock, end: false },
  { label: 'Plus', to: '/settings', icon: Ellipsis, end: false },
] as const;

export function BottomTabs() {
  return (
    <nav className="bottom-tabs" role="tablist" data-testid="bottom-tabs" aria-label="Onglets">
      {TABS.map(({ label, to, icon: Icon, end }) => (
        <NavLink
          key={to}
          to={to}
          end={end}
          role="tab"
          className={({ isActive }) => (isActive ? 'bottom-tab active' : 'bottom-tab')}
          onClick={() => haptic('selection')}
        >
          <Icon size={22} aria-hidden="true" />
          <span>{label}</span>
        </NavLink>
      ))}
    </nav>
  );
}
