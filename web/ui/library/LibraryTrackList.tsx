/**
 * The virtualised track list of the favourites, history and banned panels: only the rows in view (and a
 * few beyond each edge) are in the document, each placed at its offset and measured once drawn.
 */
import { useRef, type ReactNode } from 'react';
import { useVirtualizer } from '@tanstack/react-virtual';
import type { Track } from '../../core/tracks';
import { Equalizer } from './Equalizer';
import { TRACK_LIST_OVERSCAN, TRACK_ROW_HEIGHT, trackCountLabel, trackListHeight } from './trackListLayout';
import { NewCompositionMark } from '../components/NewCompositionMark';

export interface LibraryTrackItem {
  /** Unique within the list. */
  key: string;
  track: Track;
  /** A line under the artist, such as the history's play date. */
  detail?: string;
}

export interface LibraryTrackListProps {
  items: readonly LibraryTrackItem[];
  currentTrackId: number | null;
  isPlaying: boolean;
  onPlay: (track: Track) => void;
  /** The panel's own button at the end of each row. */
  renderAction: (track: Track) => ReactNode;
}

export function LibraryTrackList({ items, currentTrackId, isPlaying, onPlay, renderAction }: LibraryTrackListProps) {
  const scrollRef = useRef<HTMLDivElement>(null);
  const virtualizer = useVirtualizer({
    count: items.length,
    getScrollElement: () => scrollRef.current,
    estimateSize: () => TRACK_ROW_HEIGHT,
    overscan: TRACK_LIST_OVERSCAN,
    getItemKey: (index) => items[index].key,
    initialRect: { width: 0, height: trackListHeight(items.length) },
  });
  const count = items.length;

  return (
    <div
      ref={scrollRef}
      className="library-tracks"
      role="list"
      aria-label={trackCountLabel(count)}
      data-row-count={count}
      style={{ height: trackListHeight(count) }}
    >
      <div className="library-tracks__space" style={{ height: virtualizer.getTotalSize() }}>
        {virtualizer.getVirtualItems().map((row) => {
          const { track, detail } = items[row.index];
          const playingHere = isPlaying && track.id === currentTrackId;
          return (
            <div
              key={row.key}
              ref={virtualizer.measureElement}
              data-index={row.index}
              className={track.id === currentTrackId ? 'library-track is-current' : 'library-track'}
              role="listitem"
              aria-posinset={row.index + 1}
              aria-setsize={count}
              style={{ transform: `translateY(${row.start}px)` }}
            >
              <button type="button" className="library-track__play" aria-label={`Lire ${track.title}`} onClick={() => onPlay(track)}>
                {playingHere ? <Equalizer /> : <span aria-hidden="true">▶</span>}
              </button>
              <span className="library-track__text">
                <span className="library-track__title">
                  {track.title}
                  <NewCompositionMark track={track} />
                </span>
                <span className="library-track__meta">{`${track.artist} · ${track.bpm} BPM`}</span>
                {detail ? <span className="library-track__detail">{detail}</span> : null}
              </span>
              <span className="library-track__action">{renderAction(track)}</span>
            </div>
          );
        })}
      </div>
    </div>
  );
}
