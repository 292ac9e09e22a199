/**
 * A playlist photo from a chosen file: checked (an image, at most 8 MB), decoded, scaled so that its
 * longer side is at most 512 px (never enlarged) and re-encoded as a JPEG data address. Decoding and
 * encoding are handed in, so that the checks and the scaling are tested without a real image codec.
 */

export const MAX_IMAGE_BYTES = 8 * 1024 * 1024;
export const MAX_IMAGE_SIDE = 512;
export const JPEG_QUALITY = 0.82;

export const IMAGE_ERRORS = Object.freeze({
  notImage: "Ce fichier n'est pas une image.",
  tooLarge: 'Image trop grande (8 MB max).',
  unreadable: 'Impossible de lire cette image.',
});

export interface Size {
  width: number;
  height: number;
}

/** The size whose longer side is at most `maxSide`, keeping the proportions; never larger than the source. */
export function scaledSize({ width, height }: Size, maxSide: number = MAX_IMAGE_SIDE): Size {
  const longer = Math.max(width, height);
  const ratio = longer > maxSide ? maxSide / longer : 1;
  return { width: Math.max(1, Math.round(width * ratio)), height: Math.max(1, Math.round(height * ratio)) };
}

/** The error text of a file that cannot become a photo, or null. */
export function imageFileError(file: Pick<File, 'type' | 'size'>): string | null {
  if (!file.type.startsWith('image/')) return IMAGE_ERRORS.notImage;
  if (file.size > MAX_IMAGE_BYTES) return IMAGE_ERRORS.tooLarge;
  return null;
}

export interface DecodedImage extends Size {
  source: CanvasImageSource;
}

export interface ImageCodec {
  decode: (file: File) => Promise<DecodedImage>;
  /** Draws the image at the given size and returns a JPEG data address. */
  encodeJpeg: (image: DecodedImage, size: Size, quality: number) => string;
}

export type PhotoResult = { ok: true; dataUrl: string } | { ok: false; error: string };

function readAsDataUrl(file: File): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => (typeof reader.result === 'string' ? resolve(reader.result) : reject(new Error('no data')));
    reader.onerror = () => reject(reader.error ?? new Error('read failed'));
    reader.readAsDataURL(file);
  });
}

/** The browser's own codec: the file read as a data address, decoded by an image, drawn on a canvas. */
export const browserImageCodec: ImageCodec = {
  async decode(file) {
    const address = await readAsDataUrl(file);
    const image = new Image();
    image.src = address;
    await image.decode();
    return { source: image, width: image.naturalWidth, height: image.naturalHeight };
  },
  encodeJpeg(image, { width, height }, quality) {
    const canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    const context = canvas.getContext('2d');
    if (!context) throw new Error('no 2d context');
    context.drawImage(image.source, 0, 0, width, height);
    return canvas.toDataURL('image/jpeg', quality);
  },
};

export async function photoFromFile(file: File, codec: ImageCodec = browserImageCodec): Promise<PhotoResult> {
  const error = imageFileError(file);
  if (error) return { ok: false, error };
  try {
    const image = await codec.decode(file);
    if (!(image.width > 0 && image.height > 0)) return { ok: false, error: IMAGE_ERRORS.unreadable };
    return { ok: true, dataUrl: codec.encodeJpeg(image, scaledSize(image), JPEG_QUALITY) };
  } catch {
    return { ok: false, error: IMAGE_ERRORS.unreadable };
  }
}
