/**
 * `/playlist/:id`: one playlist, curated or the shop's own — header, play controls, library membership,
 * the bulk-actions menu, the track list, the compositions that suit a curated playlist (played after its own
 * tracks) and similar playlists. Opening it makes it the current playlist.
 */
import { useCallback, useEffect, useMemo, useState } from 'react';
import { useNavigate, useParams } from '../router';
import { useBusinessProfile } from '../../core/business/businessProfile';
import { usePlayer } from '../../core/player/PlayerProvider';
import { useLikedPlaylists } from '../../core/playlists/likedPlaylists';
import { userPlaylistActions, useUserPlaylists } from '../../core/playlists/userPlaylists';
import { useComposedTracks } from '../../core/composed/composedCatalogue';
import { withCompositions } from '../../core/composed/playlistCompositions';
import { useUIStore } from '../../core/stores/uiStore';
import { allTracks, getCuratedPlaylistById } from '../../core/tracks';
import { recordUsageEvent } from '../../core/usage/recorder';
import { AddToPlaylistMenu } from '../components/AddToPlaylistMenu';
import { EmptyState } from '../components/EmptyState';
import { DeletePlaylistDialog } from '../playlist/DeletePlaylistDialog';
import { EditPlaylistDialog } from '../playlist/EditPlaylistDialog';
import { LibraryButton } from '../playlist/LibraryButton';
import { MoreMenu } from '../playlist/MoreMenu';
import { addTracksToQueueFront, addTracksToUserPlaylist, sharePlaylist, toggleLibraryMembership } from '../playlist/playlistActions';
import { planPlayback, type PlayOrder } from '../playlist/playOrders';
import { PlayControls } from '../playlist/PlayControls';
import { PlaylistHeader } from '../playlist/PlaylistHeader';
import { generatedPlaylistRecord } from '../library/openGeneratedPlaylist';
import { PlaylistTour } from '../onboarding/tours';
import { resolveShownPlaylist, tracksOf } from '../playlist/shownPlaylist';
import { SimilarPlaylists } from '../playlist/SimilarPlaylists';
import { TrackList } from '../playlist/TrackList';
import '../playlist/playlist.css';

const COMPOSITIONS_HEADING = 'Nouvelles compositions pour cette ambiance';

export default function PlaylistView() {
  const { id } = useParams();
  const navigate = useNavigate();
  const { playlists } = useUserPlaylists();
  const currentPlaylist = useUIStore((state) => state.currentPlaylist);
  const setCurrentPlaylist = useUIStore((state) => state.setCurrentPlaylist);
  const businessType = useBusinessProfile((state) => state.businessType);
  const { playTrack, toggleLike, isLiked, currentTrack, addToQueue } = usePlayer();
  const likedPlaylists = useLikedPlaylists();
  const [order, setOrder] = useState<PlayOrder>('sequential');
  const [editOpen, setEditOpen] = useState(false);
  const [deleteOpen, setDeleteOpen] = useState(false);

  const shown = useMemo(
    () => resolveShownPlaylist(id, playlists, currentPlaylist, generatedPlaylistRecord),
    [id, playlists, currentPlaylist],
  );
  const tracks = useMemo(() => (shown ? tracksOf(shown) : []), [shown]);
  // A curated playlist plays its own tracks, then the compositions that fit its genres and tempo range.
  const composed = useComposedTracks();
  const curated = shown && shown.isDefault && !shown.isUserPlaylist ? getCuratedPlaylistById(shown.id) : undefined;
  const playList = useMemo(() => (curated ? withCompositions(tracks, curated, composed) : tracks), [curated, tracks, composed]);
  const compositions = useMemo(() => playList.slice(tracks.length), [playList, tracks.length]);

  const shownId = shown?.id ?? null;
  const shownRecord = shown?.source === 'current' ? null : (shown?.record ?? null);
  useEffect(() => {
    if (shownRecord && useUIStore.getState().currentPlaylist?.id !== shownId) setCurrentPlaylist(shownRecord);
  }, [shownId, shownRecord, setCurrentPlaylist]);

  const play = useCallback(
    (playOrder: PlayOrder) => {
      if (!shown) return;
      const plan = planPlayback(playOrder, playList, { playlistId: shown.id, businessType, catalogue: allTracks() });
      if (!plan) return;
      playTrack(plan.list[0], plan.list, 0);
      recordUsageEvent(plan.event.name, plan.event.properties);
    },
    [shown, playList, businessType, playTrack],
  );

  if (!shown) return null;
  const inLibrary = likedPlaylists.isLiked(shown.id);
  const ownPlaylist = shown.isUserPlaylist ? playlists.find((playlist) => playlist.id === shown.id) : undefined;

  return (
    <div className="playlist-view">
      <PlaylistHeader playlist={shown} tracks={tracks} />
      <div className="playlist-toolbar">
        <PlayControls order={order} onOrderChange={setOrder} onPlay={play} />
        {shown.isDefault ? <LibraryButton playlist={shown} /> : null}
        <MoreMenu
          userPlaylists={playlists}
          showMembership={shown.isDefault}
          isLiked={inLibrary}
          editable={ownPlaylist !== undefined}
          onAddAllTo={(target) => addTracksToUserPlaylist(shown.id, target, tracks)}
          onCreateWithAll={(name) => addTracksToUserPlaylist(shown.id, userPlaylistActions.create(name), tracks)}
          onQueueAll={() => addTracksToQueueFront(shown.id, tracks, addToQueue)}
          onToggleMembership={() => toggleLibraryMembership(shown, inLibrary)}
          onShare={() => void sharePlaylist(shown)}
          onEdit={() => setEditOpen(true)}
          onDelete={() => setDeleteOpen(true)}
        />
      </div>
      {tracks.length > 0 ? (
        <TrackList
          tracks={tracks}
          isLiked={isLiked}
          currentTrackId={currentTrack?.id ?? null}
          onPlayAt={(index) => playTrack(playList[index], [...playList], index)}
          onToggleLike={toggleLike}
          renderAddCell={(track) => (
            <AddToPlaylistMenu
              track={track}
              onAddToQueue={addToQueue}
              source="track-row"
              triggerLabel={`Ajouter ${track.title} à une playlist`}
              createLabel="Créer la playlist"
              placement="below"
              announceCreate={false}
            />
          )}
        />
      ) : (
        <EmptyState
          variant="playlist"
          title="Aucun morceau pour l'instant"
          description="Ajoutez des titres depuis l'explorateur, ou lancez la Lecture intelligente."
          primaryAction={{ label: 'Explorer le catalogue', onClick: () => navigate('/explorer') }}
        />
      )}
      {compositions.length > 0 ? (
        <section className="playlist-compositions" aria-labelledby="playlist-compositions-heading">
          <h2 id="playlist-compositions-heading" className="playlist-compositions__title">
            {COMPOSITIONS_HEADING}
          </h2>
          <p className="playlist-compositions__line">Composées sur cet ordinateur, elles suivent les morceaux de la playlist.</p>
          <TrackList
            tracks={compositions}
            label={COMPOSITIONS_HEADING}
            isLiked={isLiked}
            currentTrackId={currentTrack?.id ?? null}
            onPlayAt={(index) => playTrack(compositions[index], [...playList], tracks.length + index)}
            onToggleLike={toggleLike}
          />
        </section>
      ) : null}
      <SimilarPlaylists shown={shown} onPlay={(list) => playTrack(list[0], list, 0)} />
      {ownPlaylist ? (
        <>
          <EditPlaylistDialog open={editOpen} onOpenChange={setEditOpen} playlist={ownPlaylist} />
          <DeletePlaylistDialog
            open={deleteOpen}
            onOpenChange={setDeleteOpen}
            name={ownPlaylist.name}
            onConfirm={() => {
              userPlaylistActions.delete(ownPlaylist.id);
              recordUsageEvent('playlist_deleted', { playlistId: ownPlaylist.id });
              if (useUIStore.getState().currentPlaylist?.id === ownPlaylist.id) setCurrentPlaylist(null);
              navigate('/library');
            }}
          />
        </>
      ) : null}
      <PlaylistTour key={shown.id} curated={shown.isDefault && !shown.isUserPlaylist} />
    </div>
  );
}
