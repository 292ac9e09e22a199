/**
 * `/`: the landing page. Top to bottom: the inline search bar, the greeting of the moment, "Reprenez
 * l'écoute", the service's shelf when it has one, the business cards that filter the playlists, the row of
 * playlists with their generated track lists, and the first tracks of the catalogue.
 */
import { lazy, Suspense, useMemo, useState, useSyncExternalStore } from 'react';
import { useNavigate } from '../router';
import { useHostedServiceReady } from '../../account/rpc/hostedService';
import { getHistory, subscribeHistory } from '../../core/player/history';
import { usePlayerActions } from '../../core/player/PlayerProvider';
import type { UserPlaylist } from '../../core/playlists/userPlaylists';
import { currentDaypart } from '../../core/smartPlay';
import type { OpenedPlaylist } from '../../core/stores/uiStore';
import { curatedPlayList } from '../../core/composed/composedCatalogue';
import { allTracks, type CuratedPlaylist, type Track } from '../../core/tracks';
import { latestAdded } from '../explorer/catalogueFilters';
import { BusinessCards } from '../home/BusinessCards';
import { playlistsHeading, type BusinessCardKey } from '../home/businessCards';
import { greetingFor, momentStyleFor } from '../home/greeting';
import { homePlaylists, resumePlaylists, tracksToPlay, type HomePlaylist } from '../home/homePlaylists';
import { InlineSearchSlot } from '../home/InlineSearchSlot';
import { LatestTracks } from '../home/LatestTracks';
import { PlaylistRow } from '../home/PlaylistRow';
import { ResumeListening } from '../home/ResumeListening';
import { useHourlyClock } from '../home/useHourlyClock';
import { useOpenPlaylist } from '../shell/openPlaylist';
import { useIsMobile } from '../components/useIsMobile';
import '../home/home.css';

/** The service's shelf, with the query cache it asks through: fetched only once the service is usable. */
const MadeForYouShelf = lazy(() => import('../home/MadeForYouShelf').then((module) => ({ default: module.MadeForYouShelf })));

export default function HomeView() {
  const navigate = useNavigate();
  const isMobile = useIsMobile();
  const now = useHourlyClock();
  const { playTrack } = usePlayerActions();
  const openPlaylist = useOpenPlaylist();
  const serviceReady = useHostedServiceReady();
  const history = useSyncExternalStore(subscribeHistory, getHistory, getHistory);
  const [selected, setSelected] = useState<BusinessCardKey | null>(null);

  const daypart = currentDaypart(now);
  const resume = useMemo(() => resumePlaylists(history, selected), [history, selected]);
  const playlists = useMemo(() => homePlaylists(selected, daypart), [selected, daypart]);

  const playList = (tracks: readonly Track[]) => {
    if (tracks.length > 0) playTrack(tracks[0], [...tracks], 0);
  };
  const playFromRow = (playlist: HomePlaylist) => {
    openPlaylist(playlist);
    playList(curatedPlayList(tracksToPlay(playlist), playlist));
  };

  return (
    <div className={isMobile ? 'main-view home-view is-mobile' : 'main-view home-view'}>
      <div className="home-view__search">
        <InlineSearchSlot
          onChooseTrack={(track: Track) => playTrack(track)}
          onChoosePlaylist={(playlist: CuratedPlaylist | UserPlaylist) => openPlaylist(playlist as OpenedPlaylist)}
          onChooseGenre={(genre: string) => navigate(`/explorer?genre=${encodeURIComponent(genre)}`)}
        />
      </div>

      <header className="home-greeting">
        <h1 className="home-greeting__title">{`${greetingFor(now)} 👋`}</h1>
        <p className="home-greeting__line">
          Moment idéal pour du <strong>{momentStyleFor(now)}</strong>
        </p>
      </header>

      <ResumeListening playlists={resume} onOpen={openPlaylist} onPlay={playList} />

      {serviceReady ? (
        <Suspense fallback={null}>
          <MadeForYouShelf enabled />
        </Suspense>
      ) : null}

      <BusinessCards selected={selected} onSelect={setSelected} />

      <PlaylistRow
        heading={playlistsHeading(selected)}
        playlists={playlists}
        filtered={selected !== null}
        onShowAll={() => navigate('/playlists')}
        onClearFilter={() => setSelected(null)}
        onOpen={openPlaylist}
        onPlay={playFromRow}
      />

      <LatestTracks onPlayAt={(track, index) => playTrack(track, latestAdded(allTracks(), Infinity), index)} />
    </div>
  );
}
