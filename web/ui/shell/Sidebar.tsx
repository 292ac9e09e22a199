/**
 * The navigation column: word-mark, main and shop navigation, Calmeria's suggestions for the business,
 * the user's playlists (create inline, reorder by dragging), favourites and the account block.
 */
import { useMemo, useState, type FormEvent, type MouseEvent, type ReactNode } from 'react';
import { CalendarClock, Compass, Heart, House, Library, Plus, Radio, Settings, ShieldCheck, Users } from 'lucide-react';
import { Link, useLocation, useNavigate } from '../router';
import { useAuth } from '../../account/auth/AuthProvider';
import { useBusinessProfile } from '../../core/business/businessProfile';
import { useSettingsContext } from '../../core/settings/SettingsProvider';
import { recommendPlaylists } from '../../core/playlists/recommendPlaylists';
import { STORAGE_KEYS } from '../../core/storage/keys';
import { useUIStore, type OpenedPlaylist } from '../../core/stores/uiStore';
import { recordUsageEvent } from '../../core/usage/recorder';
import { ContextualHint } from '../components/ContextualHint';
import { EmptyState } from '../components/EmptyState';
import { PlaylistCover } from '../components/PlaylistCover';
import { useSidebarLibrary, type SidebarPlaylist } from './libraryPort';
import { SearchLauncher } from '../search/SearchLauncher';
import { isNavActive } from './navigation';
import { SidebarPlaylists } from './SidebarPlaylists';
import { DRAWER_QUERY, useMediaQuery } from '../components/useIsMobile';

/** Two-shape logo, the name with its last four letters in the accent colour, five small bars. */
export function Wordmark() {
  return (
    <Link to="/" className="wordmark" aria-label="Accueil Calmeria">
      <svg className="wordmark__logo" width="28" height="28" viewBox="0 0 28 28" aria-hidden="true">
        <circle cx="11" cy="14" r="9" fill="var(--accent)" opacity="0.85" />
        <rect x="14" y="6" width="12" height="16" rx="6" fill="var(--accent-light)" opacity="0.7" />
      </svg>
      <span className="wordmark__name">
        calm<span className="wordmark__accent">eria</span>
      </span>
      <span className="wordmark__bars" aria-hidden="true">
        {[0, 1, 2, 3, 4].map((bar) => (
          <span key={bar} />
        ))}
      </span>
    </Link>
  );
}

function NavItem({ to, label, icon, active }: { to: string; label: string; icon: ReactNode; active: boolean }) {
  return (
    <Link to={to} className={active ? 'nav-item active' : 'nav-item'} aria-current={active ? 'page' : undefined}>
      {icon}
      <span>{label}</span>
    </Link>
  );
}

function CreatePlaylistForm({ onCreate, onClose }: { onCreate: (name: string) => void; onClose: () => void }) {
  const [name, setName] = useState('');
  const submit = (event: FormEvent) => {
    event.preventDefault();
    const trimmed = name.trim();
    if (!trimmed) return;
    onCreate(trimmed);
    onClose();
  };
  return (
    <form className="sidebar-create" onSubmit={submit}>
      <input
        className="sidebar-create__input"
        placeholder="Nom de la playlist…"
        aria-label="Nom de la nouvelle playlist"
        autoFocus
        value={name}
        onChange={(event) => setName(event.target.value)}
        onKeyDown={(event) => {
          if (event.key === 'Escape') {
            event.preventDefault();
            setName('');
            onClose();
          }
        }}
      />
      <button type="submit" className="sidebar-create__button" aria-label="Créer la playlist">
        ✓
      </button>
      <button
        type="button"
        className="sidebar-create__button"
        aria-label="Annuler"
        onClick={() => {
          setName('');
          onClose();
        }}
      >
        ✕
      </button>
    </form>
  );
}

export function Sidebar() {
  const { pathname } = useLocation();
  const navigate = useNavigate();
  const { user, isGuest, signOut } = useAuth();
  const library = useSidebarLibrary();
  const currentPlaylist = useUIStore((state) => state.currentPlaylist);
  const setCurrentPlaylist = useUIStore((state) => state.setCurrentPlaylist);
  const closeSidebar = useUIStore((state) => state.closeSidebar);
  const sidebarOpen = useUIStore((state) => state.sidebarOpen);
  // A closed drawer shows no hint; opening it mounts the hint afresh.
  const sidebarVisible = !useMediaQuery(DRAWER_QUERY) || sidebarOpen;
  const [creating, setCreating] = useState(false);
  // The hint is offered only to a user who had no playlist when the sidebar mounted and still has none:
  // a first playlist made from the empty state must not bring it back when the form closes.
  const [noPlaylistAtMount] = useState(() => library.userPlaylists.length === 0);
  const offerHint = noPlaylistAtMount && library.userPlaylists.length === 0;

  // The profile's type once onboarding or the settings have set it; until then the settings' type.
  const profileType = useBusinessProfile((state) => state.businessType);
  const { settings } = useSettingsContext();
  const businessType = profileType || settings.business.type;
  const suggestions = useMemo(
    () => recommendPlaylists(businessType, library.likedPlaylistIds, library.userPlaylists),
    [businessType, library.likedPlaylistIds, library.userPlaylists],
  );
  const currentId = currentPlaylist?.id ?? null;
  const libraryActive = isNavActive('/library', pathname);
  const likedCount = library.likedTrackCount;

  const open = (playlist: SidebarPlaylist | OpenedPlaylist) => setCurrentPlaylist(playlist as OpenedPlaylist);
  const openCreateForm = () => {
    recordUsageEvent('playlist_create_cta_clicked', { source: 'sidebar-top' });
    setCreating(true);
  };
  // Any navigation click inside the sidebar closes the drawer of narrow layouts.
  const closeOnNavigation = (event: MouseEvent) => {
    if ((event.target as Element).closest('a')) closeSidebar();
  };

  const createButton = (
    <button
      type="button"
      className="sidebar-section__add"
      aria-label="Créer une nouvelle playlist"
      data-tour="sidebar-create-cta"
      onClick={openCreateForm}
    >
      <Plus size={16} aria-hidden="true" />
    </button>
  );

  return (
    <aside className="sidebar" onClickCapture={closeOnNavigation}>
      <div className="sidebar__brand">
        <Wordmark />
      </div>
      <div className="sidebar__scroll">
        <SearchLauncher />
        <nav aria-label="Navigation principale" data-tour="sidebar-nav" className="sidebar-nav">
          <NavItem to="/" label="Accueil" icon={<House size={18} aria-hidden="true" />} active={isNavActive('/', pathname)} />
          <NavItem
            to="/explorer"
            label="Explorer"
            icon={<Compass size={18} aria-hidden="true" />}
            active={isNavActive('/explorer', pathname)}
          />
          <NavItem to="/library" label="Ma bibliothèque" icon={<Library size={18} aria-hidden="true" />} active={libraryActive} />
        </nav>

        <hr className="sidebar-divider" />
        <p className="sidebar-section__title">Mon commerce</p>
        <nav aria-label="Mon commerce" className="sidebar-nav">
          <NavItem
            to="/employee"
            label="Mode Employé"
            icon={<Users size={18} aria-hidden="true" />}
            active={isNavActive('/employee', pathname)}
          />
          <NavItem
            to="/schedule"
            label="Programmation"
            icon={<CalendarClock size={18} aria-hidden="true" />}
            active={isNavActive('/schedule', pathname)}
          />
          <NavItem to="/zones" label="Zones" icon={<Radio size={18} aria-hidden="true" />} active={isNavActive('/zones', pathname)} />
        </nav>

        {suggestions.length > 0 ? (
          <>
            <hr className="sidebar-divider" />
            <section className="sidebar-section" aria-labelledby="sidebar-suggestions-label">
              <div className="sidebar-section__header">
                <p className="sidebar-section__title" id="sidebar-suggestions-label">
                  BIBLIOTHÈQUE CALMERIA
                </p>
                <span className="sidebar-badge" title="Playlists gérées par Calmeria — lecture seule">
                  Read-only
                </span>
              </div>
              <ul className="sidebar-list">
                {suggestions.map((playlist) => (
                  <li key={playlist.id} className="sidebar-row">
                    <Link
                      to={`/playlist/${playlist.id}`}
                      className={playlist.id === currentId ? 'sidebar-row__link active' : 'sidebar-row__link'}
                      onClick={() => open(playlist)}
                    >
                      <PlaylistCover cover={playlist.cover} name={playlist.name} size={32} />
                      <span className="sidebar-row__text">
                        <span className="sidebar-row__name">{playlist.name}</span>
                        <span className="sidebar-row__description">{playlist.description}</span>
                      </span>
                    </Link>
                    <button
                      type="button"
                      className="sidebar-row__add"
                      aria-label={`Ajouter ${playlist.name} à votre bibliothèque`}
                      title="Ajouter à votre bibliothèque"
                      onClick={() => library.likePlaylist(playlist.id, 'sidebar-suggestion')}
                    >
                      <Plus size={14} aria-hidden="true" />
                    </button>
                  </li>
                ))}
              </ul>
            </section>
          </>
        ) : null}

        <hr className="sidebar-divider" />
        <section className="sidebar-section" aria-labelledby="sidebar-your-playlists-label">
          <div className="sidebar-section__header">
            <p className="sidebar-section__title" id="sidebar-your-playlists-label">
              VOS PLAYLISTS
            </p>
            {creating ? null : offerHint && sidebarVisible ? (
              <ContextualHint storageKey={STORAGE_KEYS.hintCreate} title="Astuce" text="Créez votre première playlist personnalisée">
                {createButton}
              </ContextualHint>
            ) : (
              createButton
            )}
          </div>
          {creating ? <CreatePlaylistForm onCreate={library.createPlaylist} onClose={() => setCreating(false)} /> : null}
          {library.userPlaylists.length === 0 ? (
            <EmptyState
              variant="sidebar"
              title="Aucune playlist"
              description="Créez votre première playlist ou explorez la bibliothèque Calmeria."
              primaryAction={{ label: 'Créer ma 1ʳᵉ playlist', onClick: () => setCreating(true) }}
              secondaryAction={{ label: 'Explorer le catalogue', onClick: () => navigate('/library') }}
            />
          ) : (
            <SidebarPlaylists playlists={library.userPlaylists} currentId={currentId} onOpen={open} onReorder={library.reorderPlaylists} />
          )}
        </section>

        <hr className="sidebar-divider" />
        <p className="sidebar-section__title">FAVORIS</p>
        <Link
          to="/library?tab=favorites"
          className={libraryActive ? 'nav-item active' : 'nav-item'}
          aria-label={likedCount > 0 ? `Favoris — ${likedCount} titre${likedCount > 1 ? 's' : ''}` : 'Favoris'}
        >
          <Heart size={18} aria-hidden="true" />
          <span>Mes titres favoris</span>
          {likedCount > 0 ? <span className="nav-item__badge">{likedCount}</span> : null}
        </Link>
      </div>

      <div className="sidebar__bottom">
        <nav aria-label="Compte" className="sidebar-nav">
          <NavItem
            to="/certificate"
            label="Certificat SACEM"
            icon={<ShieldCheck size={18} aria-hidden="true" />}
            active={isNavActive('/certificate', pathname)}
          />
          <NavItem
            to="/settings"
            label="Paramètres"
            icon={<Settings size={18} aria-hidden="true" />}
            active={isNavActive('/settings', pathname)}
          />
        </nav>
        <span className="sidebar-badge sidebar-badge--ok">✓ Sans SACEM</span>
        {user && !isGuest ? (
          <div className="sidebar-account">
            <span className="sidebar-account__email">{user.email}</span>
            <button
              type="button"
              className="sidebar-account__signout"
              aria-label="Se déconnecter de votre compte"
              onClick={() => void signOut()}
            >
              Se déconnecter
            </button>
          </div>
        ) : null}
      </div>
    </aside>
  );
}
