// The navigation's way into the search palette, with its keyboard shortcut shown beside it.
import { Search } from 'lucide-react';
import { useUIStore } from '../../core/stores/uiStore';
import './search.css';

function isApplePlatform(): boolean {
  return typeof navigator !== 'undefined' && /Mac|iPhone|iPad/.test(navigator.platform || navigator.userAgent);
}

export function SearchLauncher() {
  const openSearch = useUIStore((state) => state.openSearch);
  const shortcut = isApplePlatform() ? '⌘K' : 'Ctrl K';
  return (
    <button type="button" className="search-launcher" onClick={openSearch} aria-keyshortcuts={isApplePlatform() ? 'Meta+K' : 'Control+K'}>
      <Search size={18} aria-hidden="true" />
      <span className="search-launcher__label">Rechercher</span>
      <kbd className="search-launcher__kbd" aria-hidden="true">
        {shortcut}
      </kbd>
    </button>
  );
}
