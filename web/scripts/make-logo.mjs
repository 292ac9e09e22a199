#!/usr/bin/env node
// Draws the Calmeria logo — a sun (the accent colour) setting over a calm wave, on a violet rounded
// square — and writes the icons the application ships:
//   public/favicon.ico (16, 24, 32, 64 px), public/logo192.png, public/logo512.png, icons/tray-32.png,
//   and the desktop icon at the hicolor theme's usual sizes, icons/hicolor/{size}x{size}.png (the package).
// Pure Node (zlib only): every pixel is averaged over a grid of sub-samples, so edges are smooth at any
// size and the output is byte-for-byte reproducible. Run: node scripts/make-logo.mjs
import { deflateSync } from 'node:zlib';
import { mkdirSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const WEB_DIR = join(dirname(fileURLToPath(import.meta.url)), '..');

const ACCENT = [0xe8, 0xa8, 0x7c]; // the interface's default accent
const VIOLET_TOP = [0x8b, 0x4d, 0xf2];
const VIOLET_BOTTOM = [0x4c, 0x1d, 0x95];
const WAVE = [0xf6, 0xee, 0xff];

const mix = (a, b, t) => a.map((v, i) => v + (b[i] - v) * t);

/** Colour of the logo at (x, y) in the unit square, or null outside the rounded square. */
function logoColour(x, y) {
  // rounded square, corner radius 0.22
  const r = 0.22;
  const cx = Math.min(Math.max(x, r), 1 - r);
  const cy = Math.min(Math.max(y, r), 1 - r);
  if ((x - cx) ** 2 + (y - cy) ** 2 > r * r || x < 0 || x > 1 || y < 0 || y > 1) return null;

  // wave: everything below a gentle sine line
  const waveLine = 0.64 + 0.05 * Math.sin(2 * Math.PI * (x * 1.15 + 0.1));
  if (y >= waveLine) return WAVE;

  // sun: a disc in the accent colour, resting on the wave
  if ((x - 0.5) ** 2 + (y - 0.47) ** 2 <= 0.235 ** 2) return ACCENT;

  return mix(VIOLET_TOP, VIOLET_BOTTOM, y);
}

/** RGBA pixels of the logo at `size` px, averaged over `samples`² sub-samples per pixel. */
function render(size, samples = size <= 64 ? 16 : 4) {
  const pixels = Buffer.alloc(size * size * 4);
  for (let py = 0; py < size; py++) {
    for (let px = 0; px < size; px++) {
      let red = 0;
      let green = 0;
      let blue = 0;
      let covered = 0;
      for (let sy = 0; sy < samples; sy++) {
        for (let sx = 0; sx < samples; sx++) {
          const colour = logoColour((px + (sx + 0.5) / samples) / size, (py + (sy + 0.5) / samples) / size);
          if (!colour) continue;
          red += colour[0];
          green += colour[1];
          blue += colour[2];
          covered++;
        }
      }
      const o = (py * size + px) * 4;
      if (covered > 0) {
        pixels[o] = Math.round(red / covered);
        pixels[o + 1] = Math.round(green / covered);
        pixels[o + 2] = Math.round(blue / covered);
      }
      pixels[o + 3] = Math.round((255 * covered) / (samples * samples));
    }
  }
  return pixels;
}

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(buffer) {
  let c = 0xffffffff;
  for (const byte of buffer) c = CRC_TABLE[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const body = Buffer.concat([Buffer.from(type, 'ascii'), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([length, body, crc]);
}

/** An 8-bit RGBA PNG. */
function encodePng(size, rgba) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header[8] = 8; // bit depth
  header[9] = 6; // RGBA
  const rows = Buffer.alloc(size * (size * 4 + 1));
  for (let y = 0; y < size; y++) rgba.copy(rows, y * (size * 4 + 1) + 1, y * size * 4, (y + 1) * size * 4);
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(rows, { level: 9 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

/** A 32-bit BMP (DIB) image entry of an ICO file: bottom-up BGRA rows, then the 1-bit AND mask. */
function encodeIcoBitmap(size, rgba) {
  const header = Buffer.alloc(40);
  header.writeUInt32LE(40, 0);
  header.writeInt32LE(size, 4);
  header.writeInt32LE(size * 2, 8); // colour rows + mask rows
  header.writeUInt16LE(1, 12);
  header.writeUInt16LE(32, 14);
  const pixels = Buffer.alloc(size * size * 4);
  for (let y = 0; y < size; y++) {
    for (let x = 0; x < size; x++) {
      const from = (y * size + x) * 4;
      const to = ((size - 1 - y) * size + x) * 4;
      pixels[to] = rgba[from + 2];
      pixels[to + 1] = rgba[from + 1];
      pixels[to + 2] = rgba[from];
      pixels[to + 3] = rgba[from + 3];
    }
  }
  const maskRow = Math.ceil(size / 32) * 4;
  const mask = Buffer.alloc(maskRow * size);
  for (let y = 0; y < size; y++) {
    for (let x = 0; x < size; x++) {
      if (rgba[(y * size + x) * 4 + 3] === 0) mask[(size - 1 - y) * maskRow + (x >> 3)] |= 0x80 >> (x & 7);
    }
  }
  return Buffer.concat([header, pixels, mask]);
}

function encodeIco(sizes) {
  const images = sizes.map((size) => encodeIcoBitmap(size, render(size)));
  const directory = Buffer.alloc(6 + 16 * sizes.length);
  directory.writeUInt16LE(1, 2); // icon
  directory.writeUInt16LE(sizes.length, 4);
  let offset = directory.length;
  sizes.forEach((size, i) => {
    const entry = 6 + 16 * i;
    directory[entry] = size % 256;
    directory[entry + 1] = size % 256;
    directory.writeUInt16LE(1, entry + 4); // planes
    directory.writeUInt16LE(32, entry + 6); // bits per pixel
    directory.writeUInt32LE(images[i].length, entry + 8);
    directory.writeUInt32LE(offset, entry + 12);
    offset += images[i].length;
  });
  return Buffer.concat([directory, ...images]);
}

function write(relative, bytes) {
  const path = join(WEB_DIR, relative);
  mkdirSync(dirname(path), { recursive: true });
  writeFileSync(path, bytes);
  console.log(`make-logo: ${relative} (${bytes.length} bytes)`);
}

write('public/favicon.ico', encodeIco([64, 32, 24, 16]));
write('public/logo192.png', encodePng(192, render(192)));
write('public/logo512.png', encodePng(512, render(512)));
write('icons/tray-32.png', encodePng(32, render(32)));
for (const size of [16, 24, 32, 48, 64, 128, 256, 512]) {
  write(`icons/hicolor/${size}x${size}.png`, encodePng(size, render(size)));
}
