/**
 * The player, mounted once by the shell inside the player host and never unmounted: the wide bar, the
 * mini-player of the mobile layout, or the empty bar while no track is current.
 */
import { useEffect, useState } from 'react';
import { useAudioGraph } from '../../core/audio/AudioGraphContext';
import { useAudioOutput } from '../../core/audio/useAudioOutput';
import { usePlayerState } from '../../core/player/PlayerProvider';
import { useUIStore } from '../../core/stores/uiStore';
import { useIsMobile } from '../components/useIsMobile';
import { EmptyPlayer } from './EmptyPlayer';
import { MiniPlayer } from './MiniPlayer';
import { PlayerBar } from './PlayerBar';
import { progressOf } from './progress';
import './player.css';

/** The two deck elements, once the player host has drawn them (it draws them before the player). */
function useDeckElements(): [HTMLAudioElement | null, HTMLAudioElement | null] {
  const { audioRefA, audioRefB } = useAudioGraph();
  const [decks, setDecks] = useState<[HTMLAudioElement | null, HTMLAudioElement | null]>([null, null]);
  useEffect(() => {
    setDecks([audioRefA.current, audioRefB.current]);
  }, [audioRefA, audioRefB]);
  return decks;
}

export function Player() {
  const isMobile = useIsMobile();
  const { currentTrack, currentTime, duration } = usePlayerState();
  const queueOpen = useUIStore((state) => state.isQueueOpen);
  const toggleQueue = useUIStore((state) => state.toggleQueue);
  const openFullscreen = useUIStore((state) => state.openFullscreen);
  const decks = useDeckElements();
  const output = useAudioOutput(decks[0], decks[1]);

  if (!currentTrack) return <EmptyPlayer />;
  const progress = progressOf(currentTime, duration, currentTrack.duration);
  return isMobile ? (
    <MiniPlayer track={currentTrack} progress={progress} onOpenFullscreen={openFullscreen} />
  ) : (
    <PlayerBar
      track={currentTrack}
      progress={progress}
      onOpenFullscreen={openFullscreen}
      queueOpen={queueOpen}
      onToggleQueue={toggleQueue}
      output={output}
    />
  );
}
