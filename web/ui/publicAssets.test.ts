// The web-host files and icons shipped in public/ (served as they are by the host and any static host).
import manifestText from '../public/manifest.json?raw';
import robotsText from '../public/robots.txt?raw';
import headersText from '../public/_headers?raw';
import gitkeepText from '../public/covers/sources/.gitkeep?raw';
import faviconUrl from '../public/favicon.ico?inline';
import logo192Url from '../public/logo192.png?inline';
import logo512Url from '../public/logo512.png?inline';
import trayUrl from '../icons/tray-32.png?inline';

/** The bytes behind a `data:` address made by an `?inline` import. */
function bytesOf(dataUrl: string): DataView {
  const binary = atob(dataUrl.slice(dataUrl.indexOf(',') + 1));
  return new DataView(Uint8Array.from(binary, (c) => c.charCodeAt(0)).buffer);
}

const ascii = (view: DataView, from: number, to: number) =>
  String.fromCharCode(...Array.from({ length: to - from }, (_, i) => view.getUint8(from + i)));

describe('public files', () => {
  it('manifest.json describes the installed application', () => {
    const manifest = JSON.parse(manifestText);
    expect(manifest).toEqual({
      short_name: 'Calmeria',
      name: 'Calmeria — Musique IA pour commerces',
      description: "Player B2B musique d'ambiance IA, sans SACEM",
      icons: [
        { src: 'favicon.ico', sizes: '64x64 32x32 24x24 16x16', type: 'image/x-icon' },
        { src: 'logo192.png', type: 'image/png', sizes: '192x192', purpose: 'any' },
        { src: 'logo512.png', type: 'image/png', sizes: '512x512', purpose: 'any' },
      ],
      start_url: '.',
      display: 'standalone',
      theme_color: '#7c3aed',
      background_color: '#000000',
      orientation: 'any',
      categories: ['music', 'business', 'productivity'],
    });
  });

  it('robots.txt allows every agent everywhere', () => {
    expect(robotsText).toBe('User-agent: *\nDisallow:\n');
  });

  it('_headers sets the security headers and a report-only policy for every path', () => {
    const lines = headersText.trim().split('\n');
    expect(lines[0]).toBe('/*');
    const headers = new Map(
      lines.slice(1).map((line: string) => {
        const at = line.indexOf(':');
        return [line.slice(0, at).trim(), line.slice(at + 1).trim()] as const;
      }),
    );
    expect(headers.get('Strict-Transport-Security')).toBe('max-age=63072000; includeSubDomains; preload');
    expect(headers.get('X-Content-Type-Options')).toBe('nosniff');
    expect(headers.get('X-Frame-Options')).toBe('DENY');
    expect(headers.get('Referrer-Policy')).toBe('strict-origin-when-cross-origin');
    expect(headers.get('Permissions-Policy')).toBe('geolocation=(), camera=(), microphone=(self), payment=()');
    const policy = new Map(
      headers
        .get('Content-Security-Policy-Report-Only')!
        .split(';')
        .map((d) => d.trim().split(/\s+/))
        .map(([name, ...sources]) => [name, sources] as const),
    );
    for (const directive of [
      'default-src',
      'script-src',
      'style-src',
      'font-src',
      'img-src',
      'media-src',
      'connect-src',
      'frame-src',
      'worker-src',
    ]) {
      expect(policy.get(directive), directive).toBeDefined();
    }
    expect(policy.get('frame-ancestors')).toEqual(["'none'"]);
    expect(policy.get('base-uri')).toEqual(["'self'"]);
    expect(policy.get('object-src')).toEqual(["'none'"]);
    expect(policy.get('script-src')).toContain('https://challenges.cloudflare.com');
  });

  it('keeps the covers folder in the build', () => {
    expect(gitkeepText).toBe('');
  });
});

describe('icons', () => {
  function pngSize(dataUrl: string) {
    const bytes = bytesOf(dataUrl);
    expect(ascii(bytes, 1, 4)).toBe('PNG');
    return [bytes.getUint32(16), bytes.getUint32(20)];
  }

  it.each([
    ['logo192.png', logo192Url, 192],
    ['logo512.png', logo512Url, 512],
  ])('%s is a %i px PNG', (_name, url, size) => {
    expect(pngSize(url)).toEqual([size, size]);
  });

  it('favicon.ico holds 64, 32, 24 and 16 px images', () => {
    const ico = bytesOf(faviconUrl);
    expect(ico.getUint16(2, true)).toBe(1);
    const count = ico.getUint16(4, true);
    const sizes = Array.from({ length: count }, (_, i) => ico.getUint8(6 + 16 * i));
    expect(sizes).toEqual([64, 32, 24, 16]);
    for (let i = 0; i < count; i++) {
      const length = ico.getUint32(6 + 16 * i + 8, true);
      const offset = ico.getUint32(6 + 16 * i + 12, true);
      expect(offset + length).toBeLessThanOrEqual(ico.byteLength);
      expect(ico.getUint32(offset, true)).toBe(40); // bitmap header
    }
  });

  it('ships a 32 px tray icon for the host', () => {
    expect(pngSize(trayUrl)).toEqual([32, 32]);
  });
});
