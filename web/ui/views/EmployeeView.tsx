/**
 * The employee screen (`/employee`): a simplified player for the shop's staff behind a four-digit PIN,
 * covering the whole window. It opens locked; the unlocked controls lock again after 5 minutes without
 * input. Once a PIN exists, the locked screen is left only by unlocking it (then "Sortir").
 */
import { useCallback, useEffect } from 'react';
import { useNavigate } from '../router';
import { useWakeLock } from '../../core/audio/useWakeLock';
import { usePlayer } from '../../core/player/PlayerProvider';
import { useUIStore } from '../../core/stores/uiStore';
import { EmployeeControls } from '../employee/EmployeeControls';
import { setEmployeeExitGuard } from '../employee/exitGuard';
import { PinPad } from '../employee/PinPad';
import { useEmployeeLock } from '../employee/useEmployeeLock';
import { useInactivityLock, type LockTimers } from '../employee/useInactivityLock';
import { progressOf } from '../player/progress';
import '../employee/employee.css';

export interface EmployeeScreenProps {
  now?: () => number;
  timers?: LockTimers;
}

/** The overlays of the full application have no place over this screen. */
function useCloseOverlays(): void {
  useEffect(() => {
    const ui = useUIStore.getState();
    ui.closeSearch();
    ui.closeQueue();
    ui.closeFullscreen();
    ui.closeSidebar();
  }, []);
}

export function EmployeeScreen({ now, timers }: EmployeeScreenProps) {
  const navigate = useNavigate();
  const player = usePlayer();
  const lock = useEmployeeLock({ now, timers });
  const guarding = !lock.unlocked && lock.pad.mode === 'verify';

  useCloseOverlays();
  useWakeLock(lock.unlocked);
  useInactivityLock(lock.unlocked, lock.lock, timers);
  useEffect(() => {
    setEmployeeExitGuard(guarding);
    return () => setEmployeeExitGuard(false);
  }, [guarding]);

  const { currentTrack: track, playlist, currentTrackIndex: index, setTrackIndex } = player;
  // Next stays on the last entry at the end of the list; previous does not exist at its start.
  const next = useCallback(
    () => setTrackIndex(Math.max(0, Math.min(index + 1, playlist.length - 1))),
    [index, playlist.length, setTrackIndex],
  );
  const previous = useCallback(() => setTrackIndex(index - 1), [index, setTrackIndex]);

  if (!lock.unlocked) {
    return (
      <PinPad
        pad={lock.pad}
        error={lock.error}
        blocked={lock.blocked}
        onBack={guarding ? undefined : () => navigate('/')}
        onDigit={lock.pressDigit}
        onRemoveLast={lock.removeLastDigit}
        onClear={lock.clearEntry}
        onSubmitPartial={lock.submitPartial}
      />
    );
  }

  const progress = progressOf(player.currentTime, player.duration, track?.duration ?? 0);
  return (
    <EmployeeControls
      track={track}
      isPlaying={player.isPlaying}
      onTogglePlay={() => player.setIsPlaying((playing) => !playing)}
      onPrevious={index > 0 ? previous : undefined}
      onNext={next}
      liked={track ? player.isLiked(track.id) : false}
      onToggleLike={track ? () => player.toggleLike(track.id) : undefined}
      elapsed={progress.elapsed}
      duration={progress.duration}
      onSeek={player.seek}
      volume={player.volume}
      onVolumeChange={player.setVolume}
      onChangeAmbiance={() => navigate('/explorer')}
      onLock={lock.lock}
      onExit={() => {
        lock.lock();
        navigate('/');
      }}
    />
  );
}

export default function EmployeeView() {
  return <EmployeeScreen />;
}
