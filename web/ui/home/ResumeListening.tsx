// "Reprenez l'écoute": up to six playlist cards, each opening its playlist or playing it at once.
import type { CuratedPlaylist, Track } from '../../core/tracks';
import { tracksForIds } from '../../core/tracks';
import { curatedPlayList } from '../../core/composed/composedCatalogue';
import { PlaylistCover } from '../components/PlaylistCover';

export interface ResumeListeningProps {
  playlists: readonly CuratedPlaylist[];
  onOpen: (playlist: CuratedPlaylist) => void;
  onPlay: (tracks: Track[]) => void;
}

export function ResumeListening({ playlists, onOpen, onPlay }: ResumeListeningProps) {
  return (
    <section className="home-section" aria-labelledby="home-resume-heading" data-tour="resume-listening">
      <h2 id="home-resume-heading" className="home-section__title">
        Reprenez l'écoute
      </h2>
      <div className="resume-grid">
        {playlists.map((playlist) => (
          <div key={playlist.id} className="resume-card" role="group" aria-label={playlist.name}>
            <button type="button" className="resume-card__open" aria-label={`Ouvrir ${playlist.name}`} onClick={() => onOpen(playlist)}>
              <PlaylistCover cover={playlist.cover} name={playlist.name} icon={playlist.icon} size={80} className="resume-card__cover" />
              <span className="resume-card__name">{playlist.name}</span>
            </button>
            <button
              type="button"
              className="resume-card__play"
              aria-label={`Lecture ${playlist.name}`}
              onClick={() => {
                const tracks = curatedPlayList(tracksForIds(playlist.trackIds), playlist);
                if (tracks.length > 0) onPlay(tracks);
                else onOpen(playlist);
              }}
            >
              ▶
            </button>
          </div>
        ))}
      </div>
    </section>
  );
}
