// "Derniers morceaux ajoutés": the first eight tracks of the catalogue; a row plays its track within it.
import { TRACKS, type Track } from '../../core/tracks';
import { PlaylistCover } from '../components/PlaylistCover';

export const LATEST_COUNT = 8;

export function LatestTracks({ onPlayAt }: { onPlayAt: (track: Track, index: number) => void }) {
  return (
    <section className="home-section" aria-labelledby="home-latest-heading">
      <h2 id="home-latest-heading" className="home-section__title">
        Derniers morceaux ajoutés
      </h2>
      <div className="latest-tracks">
        {TRACKS.slice(0, LATEST_COUNT).map((track, index) => (
          <button key={track.id} type="button" className="latest-track" onClick={() => onPlayAt(track, index)}>
            <span className="latest-track__position">{index + 1}</span>
            <span className="latest-track__cover" aria-hidden="true">
              <PlaylistCover cover={track.cover} name={track.title} size={40} />
            </span>
            <span className="latest-track__text">
              <span className="latest-track__title">{track.title}</span>
              <span className="latest-track__artist">{track.artist}</span>
            </span>
            <span className="latest-track__tag">{track.subgenre}</span>
            <span className="latest-track__bpm">{track.bpm} BPM</span>
          </button>
        ))}
      </div>
    </section>
  );
}
