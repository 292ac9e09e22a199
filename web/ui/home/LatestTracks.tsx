// "Derniers morceaux ajoutés": the newest compositions, then the first tracks of the catalogue, eight in all;
// a row plays its track within the whole list in that order.
import { useMemo } from 'react';
import { useAllTracks } from '../../core/composed/composedCatalogue';
import type { Track } from '../../core/tracks';
import { latestAdded } from '../explorer/catalogueFilters';
import { PlaylistCover } from '../components/PlaylistCover';
import { NewCompositionMark } from '../components/NewCompositionMark';

export const LATEST_COUNT = 8;

export function LatestTracks({ onPlayAt }: { onPlayAt: (track: Track, index: number) => void }) {
  const all = useAllTracks();
  const latest = useMemo(() => latestAdded(all, LATEST_COUNT), [all]);
  return (
    <section className="home-section" aria-labelledby="home-latest-heading">
      <h2 id="home-latest-heading" className="home-section__title">
        Derniers morceaux ajoutés
      </h2>
      <div className="latest-tracks">
        {latest.map((track, index) => (
          <button key={track.id} type="button" className="latest-track" onClick={() => onPlayAt(track, index)}>
            <span className="latest-track__position">{index + 1}</span>
            <span className="latest-track__cover" aria-hidden="true">
              <PlaylistCover cover={track.cover} name={track.title} size={40} />
            </span>
            <span className="latest-track__text">
              <span className="latest-track__title">
                {track.title}
                <NewCompositionMark track={track} />
              </span>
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
