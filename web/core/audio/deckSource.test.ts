import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import { MAX_FRESH_ADDRESSES, deckHoldsFile, liveBlobAddressCount, playDeck, setBlobAddressPolicy, setDeckSource } from './deckSource';
import { waitUntil } from '../../test/waitUntil';

// A deck whose load outcome the test decides: `refuse()` fails the current address the way the web
// view's media backend does, `load()` lets it through.
function deck() {
  const el = document.createElement('audio');
  let error: { code: number } | null = null;
  let readyState = 0;
  Object.defineProperty(el, 'error', { get: () => error });
  Object.defineProperty(el, 'readyState', { get: () => readyState });
  const srcSetter = Object.getOwnPropertyDescriptor(HTMLMediaElement.prototype, 'src')!;
  Object.defineProperty(el, 'src', {
    get: () => srcSetter.get!.call(el),
    set: (value: string) => {
      error = null;
      readyState = 0;
      srcSetter.set!.call(el, value);
    },
  });
  return {
    el,
    refuse() {
      error = { code: 4 };
      el.dispatchEvent(new Event('error'));
    },
    load() {
      readyState = 1;
      el.dispatchEvent(new Event('loadedmetadata'));
    },
  };
}

let addresses = 0;
const revoked: string[] = [];

beforeEach(() => {
  setBlobAddressPolicy(() => true);
  addresses = 0;
  revoked.length = 0;
  vi.stubGlobal(
    'fetch',
    vi.fn(async () => new Response(new Blob(['mp3 bytes'], { type: 'audio/mpeg' }))),
  );
  URL.createObjectURL = vi.fn(() => `blob:test/${++addresses}`);
  URL.revokeObjectURL = vi.fn((address: string) => void revoked.push(address));
});

afterEach(() => {
  vi.unstubAllGlobals();
  setBlobAddressPolicy(() => false);
});

it('gives a deck that refuses its blob: address a fresh one and releases the refused one', async () => {
  const { el, refuse, load } = deck();
  await setDeckSource(el, '/audio/refused-once.mp3');
  expect(el.getAttribute('src')).toBe('blob:test/1');
  refuse();
  expect(el.getAttribute('src')).toBe('blob:test/2');
  // Whatever its address, the element says which file it plays.
  expect(el.dataset.file).toBe('/audio/refused-once.mp3');
  expect(revoked).toEqual(['blob:test/1']);
  load();
  expect(el.getAttribute('src')).toBe('blob:test/2');
});

it('lets the failure through after a few fresh addresses', async () => {
  const { el, refuse } = deck();
  await setDeckSource(el, '/audio/always-refused.mp3');
  for (let i = 0; i < MAX_FRESH_ADDRESSES + 2; i++) refuse();
  expect(el.getAttribute('src')).toBe(`blob:test/${MAX_FRESH_ADDRESSES + 1}`);
});

it('play waits for the fresh address to load and then plays; other refusals reach the caller', async () => {
  const { el, refuse, load } = deck();
  await setDeckSource(el, '/audio/played.mp3');
  const play = vi
    .spyOn(el, 'play')
    .mockImplementationOnce(async () => {
      refuse();
      throw new DOMException('refused', 'NotSupportedError');
    })
    .mockImplementationOnce(async () => {});
  const playing = playDeck(el);
  await waitUntil(() => expect(el.getAttribute('src')).toBe('blob:test/2'));
  load();
  await expect(playing).resolves.toBeUndefined();
  expect(play).toHaveBeenCalledTimes(2);

  play.mockImplementationOnce(async () => {
    throw new DOMException('no gesture yet', 'NotAllowedError');
  });
  await expect(playDeck(el)).rejects.toThrow('no gesture yet');
});

it('releases the file of a deck that has left the document once another deck loads', async () => {
  const alive = liveBlobAddressCount();
  const old = deck();
  document.body.append(old.el);
  await setDeckSource(old.el, '/audio/old-player.mp3');
  expect(old.el.getAttribute('src')).toBe('blob:test/1');
  // The player is mounted anew: its old deck leaves the page, a new one takes the next file.
  old.el.remove();
  const fresh = deck();
  document.body.append(fresh.el);
  await setDeckSource(fresh.el, '/audio/new-player.mp3');
  expect(revoked).toEqual(['blob:test/1']);
  expect(liveBlobAddressCount()).toBe(alive + 1);

  // A deck still in the page keeps its file.
  const second = deck();
  document.body.append(second.el);
  await setDeckSource(second.el, '/audio/second.mp3');
  expect(revoked).toEqual(['blob:test/1']);
  expect(liveBlobAddressCount()).toBe(alive + 2);
  fresh.el.remove();
  second.el.remove();
});

it.each(['/audio/zen_spa.mp3', '/composed/1030000000042.mp3'])(
  'inside the host %s is fetched through the scheme and played from a blob: address',
  async (file) => {
    const { el } = deck();
    await setDeckSource(el, file);
    expect(fetch).toHaveBeenCalledWith(file);
    expect(el.getAttribute('src')).toMatch(/^blob:test\//);
    expect(deckHoldsFile(el, file)).toBe(true);
  },
);
