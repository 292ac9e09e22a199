import { IMAGE_ERRORS, MAX_IMAGE_BYTES, imageFileError, photoFromFile, scaledSize, type ImageCodec } from './playlistImage';

function fileOf(type: string, size: number): File {
  const file = new File(['x'], 'photo', { type });
  Object.defineProperty(file, 'size', { value: size });
  return file;
}

describe('playlist photo', () => {
  it.each([
    [
      { width: 2000, height: 1000 },
      { width: 512, height: 256 },
    ],
    [
      { width: 1000, height: 2000 },
      { width: 256, height: 512 },
    ],
    [
      { width: 300, height: 200 },
      { width: 300, height: 200 },
    ],
    [
      { width: 512, height: 512 },
      { width: 512, height: 512 },
    ],
    [
      { width: 1500, height: 1000 },
      { width: 512, height: 341 },
    ],
    [
      { width: 1500, height: 1001 },
      { width: 512, height: 342 },
    ],
    [
      { width: 4000, height: 3 },
      { width: 512, height: 1 },
    ],
  ])('scales %o to %o (longer side at most 512, never enlarged, rounded)', (source, expected) => {
    expect(scaledSize(source)).toEqual(expected);
  });

  it.each([
    ['a PDF', 'application/pdf', 1000, IMAGE_ERRORS.notImage],
    ['a file without type', '', 1000, IMAGE_ERRORS.notImage],
    ['a 9 MB image', 'image/png', 9 * 1024 * 1024, IMAGE_ERRORS.tooLarge],
    ['an image one byte over 8 MB', 'image/jpeg', MAX_IMAGE_BYTES + 1, IMAGE_ERRORS.tooLarge],
    ['an image of exactly 8 MB', 'image/jpeg', MAX_IMAGE_BYTES, null],
  ])('checks %s', (_label, type, size, error) => {
    expect(imageFileError(fileOf(type, size))).toBe(error);
  });

  it('decodes, scales a 2000 × 1000 image to 512 × 256 and encodes it as JPEG at 0.82', async () => {
    const encodeJpeg = vi.fn<ImageCodec['encodeJpeg']>(() => 'data:image/jpeg;base64,AAA');
    const codec: ImageCodec = { decode: async () => ({ source: {} as CanvasImageSource, width: 2000, height: 1000 }), encodeJpeg };
    expect(await photoFromFile(fileOf('image/png', 5000), codec)).toEqual({ ok: true, dataUrl: 'data:image/jpeg;base64,AAA' });
    expect(encodeJpeg).toHaveBeenCalledWith(expect.objectContaining({ width: 2000, height: 1000 }), { width: 512, height: 256 }, 0.82);
  });

  it('refuses before decoding, and reports a decode failure as unreadable', async () => {
    const decode = vi.fn<ImageCodec['decode']>(async () => {
      throw new Error('corrupt');
    });
    const codec: ImageCodec = { decode, encodeJpeg: () => 'data:' };
    expect(await photoFromFile(fileOf('image/png', 9 * 1024 * 1024), codec)).toEqual({ ok: false, error: IMAGE_ERRORS.tooLarge });
    expect(decode).not.toHaveBeenCalled();
    expect(await photoFromFile(fileOf('image/png', 10), codec)).toEqual({ ok: false, error: IMAGE_ERRORS.unreadable });
  });
});
