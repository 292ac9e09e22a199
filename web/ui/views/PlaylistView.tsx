/**
 * `/playlist/:id`: one playlist, curated or the shop's own — header, play controls, library membership,
 * the bulk-actions menu, the track list and similar playlists. Opening it makes it the current playlist.
 */
import { useCallback, useEffect, useMemo, useState } from 'react';
import { useNavigate, useParams } from 'react-router';
import { useBusinessProfile } from '../../core/business/businessProfile';
import { usePlayer } from '../../core/player/PlayerProvider';
import { useUserPlaylists } from '../../core/playlists/userPlaylists';
import { useUIStore } from '../../core/stores/uiStore';
import { recordUsageEvent } from '../../core/usage/recorder';
import { EmptyState } from '../components/EmptyState';
import { LibraryButton } from '../playlist/LibraryButton';
import { planPlayback, type PlayOrder } from '../playlist/playOrders';
import { PlayControls } from '../playlist/PlayControls';
import { PlaylistHeader } from '../playlist/PlaylistHeader';
import { resolveShownPlaylist, tracksOf } from '../playlist/shownPlaylist';
import { SimilarPlaylists } from '../playlist/SimilarPlaylists';
import { TrackList } from '../playlist/TrackList';
import '../playlist/playlist.css';

export default function PlaylistView() {
  const { id } = useParams();
  const navigate = useNavigate();
  const { playlists } = useUserPlaylists();
  const currentPlaylist = useUIStore((state) => state.currentPlaylist);
  const setCurrentPlaylist = useUIStore((state) => state.setCurrentPlaylist);
  const businessType = useBusinessProfile((state) => state.businessType);
  const { playTrack, toggleLike, isLiked, currentTrack } = usePlayer();
  const [order, setOrder] = useState<PlayOrder>('sequential');

  const shown = useMemo(() => resolveShownPlaylist(id, playlists, currentPlaylist), [id, playlists, currentPlaylist]);
  const tracks = useMemo(() => (shown ? tracksOf(shown) : []), [shown]);

  const shownId = shown?.id ?? null;
  const shownRecord = shown?.source === 'current' ? null : (shown?.record ?? null);
  useEffect(() => {
    if (shownRecord && useUIStore.getState().currentPlaylist?.id !== shownId) setCurrentPlaylist(shownRecord);
  }, [shownId, shownRecord, setCurrentPlaylist]);

  const play = useCallback(
    (playOrder: PlayOrder) => {
      if (!shown) return;
      const plan = planPlayback(playOrder, tracks, { playlistId: shown.id, businessType });
      if (!plan) return;
      playTrack(plan.list[0], plan.list, 0);
      recordUsageEvent(plan.event.name, plan.event.properties);
    },
    [shown, tracks, businessType, playTrack],
  );

  if (!shown) return null;

  return (
    <div className="playlist-view">
      <PlaylistHeader playlist={shown} tracks={tracks} />
      <div className="playlist-toolbar">
        <PlayControls order={order} onOrderChange={setOrder} onPlay={play} />
        {shown.isDefault ? <LibraryButton playlist={shown} /> : null}
      </div>
      {tracks.length > 0 ? (
        <TrackList
          tracks={tracks}
          isLiked={isLiked}
          currentTrackId={currentTrack?.id ?? null}
          onPlayAt={(index) => playTrack(tracks[index], [...tracks], index)}
          onToggleLike={toggleLike}
        />
      ) : (
        <EmptyState
          variant="playlist"
          title="Aucun morceau pour l'instant"
          description="Ajoutez des titres depuis l'explorateur, ou lancez la Lecture intelligente."
          primaryAction={{ label: 'Explorer le catalogue', onClick: () => navigate('/explorer') }}
        />
      )}
      <SimilarPlaylists shown={shown} onPlay={(list) => playTrack(list[0], list, 0)} />
    </div>
  );
}
