import { Menu, X } from 'lucide-react';
import { CURATED_PLAYLISTS } from '../core/tracks';
import { useUIStore } from '../core/stores/uiStore';
import { Cover } from './Cover';

const CORE_PLAYLISTS = CURATED_PLAYLISTS.slice(0, 6);

/** A simple first page until the application shell takes its place. */
export function WelcomePage() {
  const sidebarOpen = useUIStore((s) => s.sidebarOpen);
  const toggleSidebar = useUIStore((s) => s.toggleSidebar);
  const currentPlaylist = useUIStore((s) => s.currentPlaylist);
  const setCurrentPlaylist = useUIStore((s) => s.setCurrentPlaylist);

  return (
    <div className="welcome">
      <header className="welcome__header">
        <button
          type="button"
          className="icon-button"
          aria-label={sidebarOpen ? 'Fermer le menu' : 'Ouvrir le menu'}
          aria-expanded={sidebarOpen}
          aria-controls="welcome-menu"
          onClick={toggleSidebar}
        >
          {sidebarOpen ? <X aria-hidden size={20} /> : <Menu aria-hidden size={20} />}
        </button>
        <img className="welcome__logo" src="/logo192.png" alt="" width={32} height={32} />
        <span className="welcome__brand">Calmeria</span>
      </header>

      {sidebarOpen ? (
        <nav id="welcome-menu" className="welcome__menu" aria-label="Menu principal">
          <ul>
            <li>Accueil</li>
            <li>Bibliothèque</li>
            <li>Paramètres</li>
          </ul>
        </nav>
      ) : null}

      <main className="welcome__main">
        <h1>Calmeria</h1>
        <p className="welcome__tagline">Musique d’ambiance pour votre établissement, même sans connexion.</p>

        <section aria-labelledby="featured-title">
          <h2 id="featured-title">Playlists à la une</h2>
          <ul className="welcome__grid">
            {CORE_PLAYLISTS.map((playlist) => (
              <li key={playlist.id}>
                <button
                  type="button"
                  className="playlist-card"
                  aria-pressed={currentPlaylist?.id === playlist.id}
                  onClick={() => setCurrentPlaylist(playlist)}
                >
                  <Cover name={playlist.id} icon={playlist.icon} />
                  <span className="playlist-card__name">{playlist.name}</span>
                  <span className="playlist-card__description">{playlist.description}</span>
                </button>
              </li>
            ))}
          </ul>
        </section>

        <p className="welcome__status" aria-live="polite">
          {currentPlaylist ? `Dernière playlist ouverte : ${currentPlaylist.name}` : 'Aucune playlist ouverte'}
        </p>
      </main>
    </div>
  );
}
