/**
 * The queue drawer: a panel from the right edge with what plays now, what plays next (the user's queue,
 * then the rest of the current list) and what played recently. Opened and closed through the interface
 * store; the shell mounts it on its first opening and keeps it so that the closing slide plays.
 */
import { useEffect, useLayoutEffect, useRef, type RefObject } from 'react';
import { AnimatePresence, MotionConfig, motion } from 'motion/react';
import { Trash2, X } from 'lucide-react';
import { NOTICES } from '../../core/notices/notices';
import { usePlayer } from '../../core/player/PlayerProvider';
import { useUIStore } from '../../core/stores/uiStore';
import type { Track } from '../../core/tracks';
import { PlaylistCover } from '../components/PlaylistCover';
import { jumpIntoQueue, queueSubtitle, upcomingTracks } from './queueModel';
import { RecentList, SortableQueue, UpcomingList } from './QueueRows';
import './queue.css';

/** The page body carries this class while the drawer is open; the style sheet makes room for the drawer. */
export const QUEUE_OPEN_CLASS = 'queue-open';

const SLIDE = { type: 'spring', duration: 0.4, bounce: 0.05 } as const;

// Set in the same commit as the drawer itself, before the browser paints: the page makes room in the very frame
// the drawer appears, instead of one frame later under it.
function useBodyClassWhile(active: boolean, className: string): void {
  useLayoutEffect(() => {
    if (!active) return;
    document.body.classList.add(className);
    return () => document.body.classList.remove(className);
  }, [active, className]);
}

function PlayingBars({ playing }: { playing: boolean }) {
  return (
    <span className={playing ? 'queue-bars' : 'queue-bars queue-bars--paused'} aria-hidden="true">
      <span />
      <span />
      <span />
      <span />
    </span>
  );
}

function NowPlaying({ track, playing }: { track: Track; playing: boolean }) {
  return (
    <section className="queue-section" aria-labelledby="queue-now-title">
      <h3 id="queue-now-title" className="queue-section__title">
        En cours de lecture
      </h3>
      <div className="queue-now">
        <PlaylistCover cover={track.cover} name={track.title} size={44} />
        <span className="queue-row__text">
          <strong className="queue-row__title">{track.title}</strong>
          <span className="queue-row__artist">{track.artist}</span>
        </span>
        <PlayingBars playing={playing} />
      </div>
    </section>
  );
}

function QueueContent({ onClose, closeRef }: { onClose: () => void; closeRef: RefObject<HTMLButtonElement | null> }) {
  const {
    currentTrack,
    isPlaying,
    queue,
    playlist,
    currentTrackIndex,
    recentlyPlayed,
    playTrack,
    setTrackIndex,
    setQueue,
    removeFromQueue,
    clearQueue,
  } = usePlayer();
  const upcoming = upcomingTracks(playlist, currentTrackIndex);

  const playFromQueue = (position: number) => {
    const jump = jumpIntoQueue(queue, position);
    playTrack(jump.list[0], jump.list, 0);
    setQueue(jump.queue);
  };
  const playFromList = (position: number) => setTrackIndex(currentTrackIndex + 1 + position);
  const remove = (track: Track) => {
    removeFromQueue(track.id);
    NOTICES.queueRemoved();
  };
  const clear = () => {
    clearQueue();
    NOTICES.queueCleared();
  };

  return (
    <>
      <header className="queue-drawer__header">
        <div>
          <h2 className="queue-drawer__title">File de lecture</h2>
          <p className="queue-drawer__subtitle">{queueSubtitle(queue.length)}</p>
        </div>
        <button ref={closeRef} type="button" className="icon-button" aria-label="Fermer la file de lecture" onClick={onClose}>
          <X size={20} aria-hidden="true" />
        </button>
      </header>
      <div className="queue-drawer__body">
        {currentTrack ? <NowPlaying track={currentTrack} playing={isPlaying} /> : null}
        <section className="queue-section" aria-labelledby="queue-next-title">
          <div className="queue-section__head">
            <h3 id="queue-next-title" className="queue-section__title">
              À suivre
            </h3>
            {queue.length > 0 ? (
              <button type="button" className="queue-clear" onClick={clear}>
                <Trash2 size={14} aria-hidden="true" />
                Vider la file
              </button>
            ) : null}
          </div>
          {queue.length === 0 && upcoming.length === 0 ? (
            <div className="queue-empty">
              <p className="queue-empty__title">Rien dans la file</p>
              <p className="queue-empty__text">Ajoute des morceaux depuis le menu …</p>
            </div>
          ) : (
            <>
              {queue.length > 0 ? <SortableQueue queue={queue} onReorder={setQueue} onPlay={playFromQueue} onRemove={remove} /> : null}
              {upcoming.length > 0 ? (
                <>
                  {queue.length > 0 ? <p className="queue-divider">Depuis la playlist</p> : null}
                  <UpcomingList tracks={upcoming} onPlay={playFromList} />
                </>
              ) : null}
            </>
          )}
        </section>
        {recentlyPlayed.length > 0 ? (
          <section className="queue-section" aria-labelledby="queue-recent-title">
            <h3 id="queue-recent-title" className="queue-section__title">
              Récemment joués
            </h3>
            <RecentList tracks={recentlyPlayed} />
          </section>
        ) : null}
      </div>
    </>
  );
}

export function QueueDrawer() {
  const isOpen = useUIStore((state) => state.isQueueOpen);
  const closeQueue = useUIStore((state) => state.closeQueue);
  const closeRef = useRef<HTMLButtonElement>(null);
  const drawerRef = useRef<HTMLElement>(null);
  useBodyClassWhile(isOpen, QUEUE_OPEN_CLASS);

  // Keyboard users land in the drawer when it opens, and go back where they were when it closes from inside.
  useEffect(() => {
    if (!isOpen) return;
    const previous = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    closeRef.current?.focus();
    const drawer = drawerRef.current;
    return () => {
      if (drawer?.contains(document.activeElement) && previous?.isConnected) previous.focus();
    };
  }, [isOpen]);

  return (
    <MotionConfig reducedMotion="user">
      <AnimatePresence>
        {isOpen ? (
          <motion.aside
            key="queue-drawer"
            ref={drawerRef}
            className="queue-drawer"
            aria-label="File de lecture"
            initial={{ x: '100%' }}
            animate={{ x: 0 }}
            exit={{ x: '100%' }}
            transition={SLIDE}
          >
            <QueueContent onClose={closeQueue} closeRef={closeRef} />
          </motion.aside>
        ) : null}
      </AnimatePresence>
    </MotionConfig>
  );
}

export default QueueDrawer;
