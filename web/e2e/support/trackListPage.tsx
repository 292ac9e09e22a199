// A page with the library's track list alone, filled with a long history (more rows than the catalogue has
// tracks, each with its play date), for the list's virtualisation test in a real browser.
import { createRoot } from 'react-dom/client';
import { TRACKS, type Track } from '/core/tracks.ts';
import { LibraryTrackList, type LibraryTrackItem } from '/ui/library/LibraryTrackList.tsx';
import { playedLine } from '/ui/library/trackListLayout.ts';
import '/ui/styles.css';
import '/ui/library/library.css';

export function mountTrackList(count: number): void {
  const items: LibraryTrackItem[] = Array.from({ length: count }, (_, index) => {
    const track: Track = { ...TRACKS[index % TRACKS.length], id: 10_000 + index, title: `Titre ${index + 1}` };
    return { key: String(track.id), track, detail: playedLine(Date.UTC(2026, 0, 1) - index * 3_600_000) };
  });
  const host = document.createElement('div');
  host.style.width = '720px';
  document.body.append(host);
  createRoot(host).render(
    <LibraryTrackList items={items} currentTrackId={null} isPlaying={false} onPlay={() => {}} renderAction={() => null} />,
  );
}
