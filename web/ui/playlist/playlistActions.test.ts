import { tracksForIds, type Track } from '../../core/tracks';
import { setUsageEventSink } from '../../core/usage/recorder';
import { addTracksToQueueFront, sharePlaylist } from './playlistActions';

let usage: [string, Record<string, unknown>][] = [];
let stopUsage: () => void = () => {};
beforeEach(() => {
  usage = [];
  stopUsage = setUsageEventSink((name, properties) => usage.push([name, properties]));
});
afterEach(() => stopUsage());

describe('playlist actions', () => {
  it('puts the list at the front of the queue in playlist order, before what was waiting', () => {
    let queue: Track[] = tracksForIds([2]);
    const prepend = (track: Track) => {
      queue = [track, ...queue];
    };
    addTracksToQueueFront('movement', tracksForIds([8, 9, 10]), prepend);
    expect(queue.map((t) => t.id)).toEqual([8, 9, 10, 2]);
  });

  const playlist = { id: 'movement', name: 'Movement' };

  it('opens the share sheet with the name, the text and the address when there is one', async () => {
    const share = vi.fn(async () => {});
    const writeClipboard = vi.fn(async () => {});
    await sharePlaylist(playlist, { origin: 'https://app.example', share, writeClipboard });
    expect(share).toHaveBeenCalledWith({
      title: 'Movement',
      text: 'Découvre la playlist Movement sur Calmeria',
      url: 'https://app.example/playlist/movement',
    });
    expect(writeClipboard).not.toHaveBeenCalled();
    expect(usage).toEqual([['playlist_shared', { playlistId: 'movement' }]]);
  });

  it.each([
    ['a cancelled share sheet', { share: async () => Promise.reject(new DOMException('cancel', 'AbortError')) }],
    ['a refused clipboard', { writeClipboard: async () => Promise.reject(new Error('denied')) }],
    ['no way to share at all', {}],
  ])('records nothing after %s', async (_label, platform) => {
    await expect(sharePlaylist(playlist, { origin: 'https://app.example', ...platform })).resolves.toBeUndefined();
    expect(usage).toEqual([]);
  });
});
