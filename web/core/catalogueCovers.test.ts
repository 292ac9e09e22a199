import { describe, expect, it } from 'vitest';
import { coverArtwork, embeddedPlaylistCover, embeddedTrackCover } from './catalogueCovers';
import { CURATED_PLAYLISTS, TRACKS, playlistCoverUrl, trackCoverUrl } from './tracks';

const HOST = 'https://images.example.test/covers';

describe('catalogue covers', () => {
  it('point at the embedded pictures in the default build, one distinct file each', () => {
    const covers = [...TRACKS.map((t) => t.cover), ...CURATED_PLAYLISTS.map((p) => p.cover)];
    expect(covers.every((cover) => cover.startsWith('/covers/') && cover.endsWith('.webp'))).toBe(true);
    expect(new Set(covers).size).toBe(TRACKS.length + CURATED_PLAYLISTS.length);
  });

  it.each([
    [trackCoverUrl(4, false, HOST), '/covers/tracks/4.webp'],
    [trackCoverUrl(4, true, HOST), `${HOST}/tracks/4.jpg?w=300&h=300&fit=crop`],
    [playlistCoverUrl('zen-wellness', false, HOST), '/covers/playlists/zen-wellness.webp'],
    [playlistCoverUrl('zen-wellness', true, HOST), `${HOST}/playlists/zen-wellness.jpg?w=400&h=400&fit=crop`],
    [embeddedTrackCover(11, 96), '/covers/tracks/11-96.webp'],
    [embeddedPlaylistCover('a b'), '/covers/playlists/a%20b.webp'],
  ])('%s is %s', (actual, expected) => {
    expect(actual).toBe(expected);
  });

  it('gives an embedded track cover its own sized files as media-session artwork', () => {
    expect(coverArtwork('/covers/tracks/7.webp')).toEqual([
      { src: '/covers/tracks/7-96.webp', sizes: '96x96', type: 'image/webp' },
      { src: '/covers/tracks/7-256.webp', sizes: '256x256', type: 'image/webp' },
      { src: '/covers/tracks/7.webp', sizes: '300x300', type: 'image/webp' },
    ]);
  });

  it("asks the image host's sizes for any other cover", () => {
    const cover = `${HOST}/tracks/7.jpg`;
    expect(coverArtwork(cover).map((a) => [a.src, a.sizes])).toEqual([
      [`${cover}?w=96`, '96x96'],
      [`${cover}?w=256`, '256x256'],
      [cover, '512x512'],
    ]);
  });
});
