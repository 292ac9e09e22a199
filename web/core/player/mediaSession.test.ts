import { fetchableArtwork } from './mediaSession';

const sizes = (cover: string) => [
  { src: `${cover}?w=96`, sizes: '96x96', type: 'image/jpeg' },
  { src: cover, sizes: '512x512', type: 'image/jpeg' },
];

describe('fetchableArtwork', () => {
  it.each([
    ['a remote cover, remote covers off (the default build)', 'https://media.calmeria.fr/covers/tracks/3.jpg', false, 0],
    ['a remote cover, remote covers on', 'https://media.calmeria.fr/covers/tracks/3.jpg', true, 2],
    ['a cover of the page itself', '/covers/cafe.jpg', false, 2],
    ['no cover', '', false, 0],
    ['a cover key', 'cafe-matin', true, 0],
  ])('%s', (_name, cover, remote, kept) => {
    expect(fetchableArtwork(sizes(cover), remote)).toHaveLength(kept);
  });
});
