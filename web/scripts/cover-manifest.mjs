#!/usr/bin/env node
// Writes the list of catalogue covers for tools/covergen to draw: one entry per track and curated playlist
// with its name, colour, icon, genre motif and the files (path under public/covers/, size in px) the page
// asks for. Names and sizes come from the catalogue's own modules (core/tracks.ts, core/catalogueCovers.ts),
// loaded through Vite, so the page and the pictures cannot drift apart. Sends no request anywhere.
//
//   node scripts/cover-manifest.mjs OUT.json
import { mkdirSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createServer } from 'vite';

const WEB_DIR = join(dirname(fileURLToPath(import.meta.url)), '..');

/** The motif each genre family is drawn with (tools/covergen knows the four). */
const MOTIF_OF_GENRE = {
  ambient: 'waves',
  chill: 'waves',
  lofi: 'waves',
  classical: 'waves',
  world: 'waves',
  'acoustic-folk': 'waves',
  kids: 'waves',
  seasonal: 'waves',
  'jazz-swing': 'rings',
  blues: 'rings',
  lounge: 'rings',
  'bossa-nova': 'rings',
  'soul-funk-disco': 'rings',
  latin: 'rings',
  edm: 'bars',
  'deep-house': 'bars',
  synthwave: 'bars',
  afrobeats: 'bars',
  pop: 'arcs',
  indie: 'arcs',
  rnb: 'arcs',
};

const motifOf = (genre) => MOTIF_OF_GENRE[genre] ?? 'arcs';
const upper = (text) => text.toLocaleUpperCase('fr-FR');

/** "/covers/tracks/1-96.webp" → "tracks/1-96.webp": the path under the covers folder. */
function underCoverDir(address, coverDir) {
  if (!address.startsWith(`${coverDir}/`)) throw new Error(`not an embedded cover: ${address}`);
  return decodeURIComponent(address.slice(coverDir.length + 1));
}

export async function coverManifest() {
  const server = await createServer({
    root: WEB_DIR,
    configFile: false,
    logLevel: 'error',
    appType: 'custom',
    server: { middlewareMode: true, hmr: false, ws: false },
    optimizeDeps: { noDiscovery: true, include: [] },
  });
  try {
    const catalogue = await server.ssrLoadModule('/core/tracks.ts');
    const covers = await server.ssrLoadModule('/core/catalogueCovers.ts');
    const dir = covers.EMBEDDED_COVER_DIR;
    const trackFile = (id, size) => ({ size, path: underCoverDir(covers.embeddedTrackCover(id, size), dir) });

    const tracks = catalogue.TRACKS.map((track) => {
      const genre = catalogue.GENRES.find((g) => g.id === track.genre);
      const [colour] = catalogue.GRADIENT_PALETTE[catalogue.gradientIndexForName(track.title)];
      return {
        id: `track-${track.id}`,
        title: track.title,
        label: upper(track.subgenre),
        icon: genre?.icon ?? '',
        family: motifOf(track.genre),
        color: colour.toUpperCase(),
        files: [covers.TRACK_COVER_SIZE, ...covers.TRACK_ARTWORK_SIZES].map((size) => trackFile(track.id, size)),
      };
    });
    const playlists = catalogue.CURATED_PLAYLISTS.map((playlist) => ({
      id: `playlist-${playlist.id}`,
      title: playlist.name,
      label: upper(playlist.genres.slice(0, 2).map(catalogue.genreName).join(' · ')),
      icon: playlist.icon,
      family: motifOf(playlist.genres[0]),
      color: playlist.color.toUpperCase(),
      files: [{ size: covers.PLAYLIST_COVER_SIZE, path: underCoverDir(covers.embeddedPlaylistCover(playlist.id), dir) }],
    }));
    return { covers: [...tracks, ...playlists] };
  } finally {
    await server.close();
  }
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const out = process.argv[2];
  if (!out) {
    console.error('usage: node scripts/cover-manifest.mjs OUT.json');
    process.exit(2);
  }
  const manifest = await coverManifest();
  mkdirSync(dirname(resolve(out)), { recursive: true });
  writeFileSync(out, `${JSON.stringify(manifest, null, 2)}\n`);
  console.log(`cover-manifest: ${manifest.covers.length} covers`);
}
