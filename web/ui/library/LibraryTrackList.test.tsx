import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { TRACKS, type Track } from '../../core/tracks';
import { layOutTrackLists } from '../../test/listLayout';
import { LibraryTrackList, type LibraryTrackItem } from './LibraryTrackList';

beforeEach(() => layOutTrackLists());

/** `count` rows cycling through the catalogue, each with its own key (a history of many plays). */
function items(count: number): LibraryTrackItem[] {
  return Array.from({ length: count }, (_, index) => {
    const base = TRACKS[index % TRACKS.length];
    const track: Track = { ...base, id: 1000 + index, title: `Titre ${index + 1}` };
    return { key: String(track.id), track };
  });
}

function mount(list: LibraryTrackItem[], current: { id: number | null; playing: boolean } = { id: null, playing: false }) {
  const onPlay = vi.fn();
  render(
    <LibraryTrackList
      items={list}
      currentTrackId={current.id}
      isPlaying={current.playing}
      onPlay={onPlay}
      renderAction={(track) => <button type="button">{`Action ${track.title}`}</button>}
    />,
  );
  return { onPlay, list: screen.getByRole('list') };
}

const drawn = () => screen.queryAllByRole('listitem').map((row) => Number(row.getAttribute('aria-posinset')));

describe('LibraryTrackList', () => {
  it.each([
    [3, 168, '3 pistes'],
    [1, 56, '1 piste'],
    [40, 600, '40 pistes'],
  ])('with %i rows the container is %i px high and is labelled "%s"', async (count, height, label) => {
    const { list } = mount(items(count));
    expect(list).toHaveStyle({ height: `${height}px` });
    expect(list).toHaveAccessibleName(label);
    expect(await screen.findAllByRole('listitem')).not.toHaveLength(0);
  });

  it('draws only the rows in view plus five beyond each edge, and follows the scroll', async () => {
    const { list } = mount(items(500));
    await screen.findAllByRole('listitem');
    // 600 px show rows 1 to 11 (the eleventh in part), and five more are drawn below.
    expect(drawn()).toEqual(Array.from({ length: 16 }, (_, i) => i + 1));
    expect(screen.getAllByRole('listitem')[0]).toHaveAttribute('aria-setsize', '500');

    act(() => {
      list.scrollTop = 250 * 56;
      fireEvent.scroll(list);
    });
    const rows = drawn();
    expect(rows[0]).toBe(251 - 5);
    expect(rows.at(-1)).toBe(251 + 10 + 5);
    const row = screen.getAllByRole('listitem').find((item) => item.getAttribute('aria-posinset') === '251')!;
    expect(row).toHaveStyle({ transform: `translateY(${250 * 56}px)` });
    expect(within(row).getByRole('button', { name: 'Lire Titre 251' })).toBeInTheDocument();
  });

  it('shows the equaliser on the current track only while it plays, and plays a row’s track alone', async () => {
    const list = items(3);
    const { onPlay } = mount(list, { id: list[1].track.id, playing: true });
    const second = await screen.findByRole('button', { name: 'Lire Titre 2' });
    expect(within(second).getByRole('img', { name: 'Lecture en cours' })).toBeInTheDocument();
    expect(screen.getAllByRole('img', { name: 'Lecture en cours' })).toHaveLength(1);
    fireEvent.click(screen.getByRole('button', { name: 'Lire Titre 3' }));
    expect(onPlay).toHaveBeenCalledWith(list[2].track);
  });

  it('shows no equaliser while paused', async () => {
    const list = items(2);
    mount(list, { id: list[0].track.id, playing: false });
    expect(await screen.findByRole('button', { name: 'Lire Titre 1' })).toHaveTextContent('▶');
    expect(screen.queryByRole('img')).toBeNull();
  });
});
