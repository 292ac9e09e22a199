/**
 * Seven colours taken from a cover image (median-cut quantisation on one pixel in five), for the
 * mini-player, the full-screen player and the employee screen. Cached for the last 50 covers.
 */
import { useEffect, useState } from 'react';
import { PaletteCache } from './paletteCache';

export interface CoverPalette {
  vivid: string;
  dark: string;
  darkVivid: string;
  muted: string;
  lightVivid: string;
  lightMuted: string;
  darkMuted: string;
}

export const DEFAULT_PALETTE: Readonly<CoverPalette> = Object.freeze({
  vivid: '#5b21b6',
  dark: '#1e1b4b',
  darkVivid: '#1e1b4b',
  muted: '#4b5563',
  lightVivid: '#8b5cf6',
  lightMuted: '#6b7280',
  darkMuted: '#374151',
});

/** The extractor's six swatches, by name; a missing swatch is absent or null. */
export type Swatches = Partial<Record<'Vivid' | 'DarkVivid' | 'Muted' | 'LightVivid' | 'LightMuted' | 'DarkMuted', { hex: string } | null>>;

export function paletteFromSwatches(swatches: Swatches): CoverPalette {
  const pick = (name: keyof Swatches, fallback: string) => swatches[name]?.hex ?? fallback;
  return {
    vivid: pick('Vivid', DEFAULT_PALETTE.vivid),
    dark: pick('DarkVivid', DEFAULT_PALETTE.dark),
    darkVivid: pick('DarkVivid', DEFAULT_PALETTE.darkVivid),
    muted: pick('Muted', DEFAULT_PALETTE.muted),
    lightVivid: pick('LightVivid', DEFAULT_PALETTE.lightVivid),
    lightMuted: pick('LightMuted', DEFAULT_PALETTE.lightMuted),
    darkMuted: pick('DarkMuted', DEFAULT_PALETTE.darkMuted),
  };
}

export const paletteCache = new PaletteCache<CoverPalette>(50);

/** Sample one pixel in five. */
export const SAMPLING_QUALITY = 5;

export type SwatchExtractor = (address: string) => Promise<Swatches>;

const vibrantExtractor: SwatchExtractor = async (address) => {
  const { Vibrant } = await import('node-vibrant/browser');
  return (await Vibrant.from(address).quality(SAMPLING_QUALITY).getPalette()) as Swatches;
};

/** The palette of a cover address: from the cache at once, or extracted and cached. */
export async function extractCoverPalette(address: string, extract: SwatchExtractor = vibrantExtractor): Promise<CoverPalette> {
  const cached = paletteCache.get(address);
  if (cached) return cached;
  const palette = paletteFromSwatches(await extract(address));
  paletteCache.set(address, palette);
  return palette;
}

/**
 * The palette of `cover`. Keeps the previous palette while extracting, when extraction fails and when the
 * cover becomes empty.
 */
export function useCoverPalette(cover: string | null | undefined, extract?: SwatchExtractor): CoverPalette {
  const [palette, setPalette] = useState<CoverPalette>(() => (cover && paletteCache.get(cover)) || DEFAULT_PALETTE);
  useEffect(() => {
    if (!cover) return;
    let current = true;
    extractCoverPalette(cover, extract)
      .then((next) => {
        if (current) setPalette(next);
      })
      .catch(() => {});
    return () => {
      current = false;
    };
  }, [cover, extract]);
  return palette;
}
