/**
 * The full-screen player as the shell mounts it: its inputs come from the player provider, the interface
 * store, the shared audio graph (the analyser for the visualiser) and the session (the provenance token).
 * Loaded as its own chunk the first time the full screen opens.
 */
import { useAuth } from '../../account/auth/AuthProvider';
import { useAudioGraph } from '../../core/audio/AudioGraphContext';
import { usePlayer } from '../../core/player/PlayerProvider';
import { useUIStore } from '../../core/stores/uiStore';
import { NowPlayingView } from './NowPlayingView';

/** Previous and next move by list index only, within the list. */
export function neighbourIndex(index: number, listLength: number, direction: -1 | 1): number {
  const last = Math.max(0, listLength - 1);
  return Math.min(last, Math.max(0, index + direction));
}

export default function NowPlayingMount() {
  const player = usePlayer();
  const open = useUIStore((state) => state.isFullscreen);
  const closeFullscreen = useUIStore((state) => state.closeFullscreen);
  const openQueue = useUIStore((state) => state.openQueue);
  const { analyserRef } = useAudioGraph();
  const { session } = useAuth();
  const track = player.currentTrack;
  const { currentTrackIndex, playlist, setTrackIndex } = player;

  return (
    <NowPlayingView
      open={open}
      onClose={closeFullscreen}
      track={track}
      isPlaying={player.isPlaying}
      onTogglePlay={() => player.setIsPlaying((playing) => !playing)}
      onPrevious={() => setTrackIndex(neighbourIndex(currentTrackIndex, playlist.length, -1))}
      onNext={() => setTrackIndex(neighbourIndex(currentTrackIndex, playlist.length, 1))}
      isLiked={track ? player.isLiked(track.id) : false}
      onToggleLike={() => {
        if (track) player.toggleLike(track.id);
      }}
      elapsed={player.currentTime}
      duration={player.duration}
      onSeek={player.seek}
      volume={player.volume}
      onVolumeChange={(volume) => player.setVolume(volume)}
      onOpenQueue={() => {
        // The drawer lies below the full screen: leave the full screen so that it can be seen.
        closeFullscreen();
        openQueue();
      }}
      analyserRef={analyserRef}
      accessToken={session?.access_token ?? null}
    />
  );
}
