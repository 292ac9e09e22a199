import { useCurrentTrack } from './playerPort';

/** Tells screen readers which track is playing. */
export function TrackAnnouncer() {
  const track = useCurrentTrack();
  return (
    <div id="track-announcer" className="visually-hidden" aria-live="polite" aria-atomic="true">
      {track ? `Maintenant : ${track.title} par ${track.artist} — ${track.bpm} BPM` : ''}
    </div>
  );
}
