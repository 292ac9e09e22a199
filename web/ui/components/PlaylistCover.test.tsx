import { fireEvent, render } from '@testing-library/react';
import { gradientForName } from '../../core/tracks';
import { PlaylistCover } from './PlaylistCover';

describe('PlaylistCover', () => {
  it('draws a cover key from the bundled AVIF, WebP and JPEG files', () => {
    const { container } = render(<PlaylistCover cover="abc" name="Brunch" />);
    const sources = [...container.querySelectorAll('source')].map((s) => [s.getAttribute('srcset'), s.getAttribute('type')]);
    expect(sources).toEqual([
      ['/covers/abc.avif', 'image/avif'],
      ['/covers/abc.webp', 'image/webp'],
    ]);
    expect(container.querySelector('img')).toHaveAttribute('src', '/covers/abc.jpg');
  });

  it('draws an address as it is, at the given size, and falls back to the gradient when it fails', () => {
    const { container } = render(<PlaylistCover cover="/media/x.jpg" name="Brunch" size={64} />);
    const image = container.querySelector('img')!;
    expect(image).toHaveAttribute('src', '/media/x.jpg');
    expect(image).toHaveAttribute('alt', 'Brunch');
    expect(image).toHaveAttribute('loading', 'lazy');
    fireEvent.error(image);
    const block = container.querySelector('.playlist-cover--gradient') as HTMLElement;
    expect(block.style.background).toBe(gradientForName('Brunch'));
    expect(block.style.width).toBe('64px');
  });

  it('draws a cover on a web host as the name gradient in the default build, without asking the host', () => {
    const { container } = render(<PlaylistCover cover="https://media.calmeria.fr/covers/tracks/1.jpg" name="Brunch" size={64} />);
    expect(container.querySelector('img')).toBeNull();
    expect((container.querySelector('.playlist-cover--gradient') as HTMLElement).style.background).toBe(gradientForName('Brunch'));
  });

  it('draws the name gradient without a cover, with the attribution only for the pexels strategy', () => {
    const { container, rerender } = render(<PlaylistCover name="Soir" coverStrategy="pexels" attribution="Photo : A. B." />);
    expect(container.querySelector('.playlist-cover--gradient')).toHaveAttribute('aria-hidden', 'true');
    expect(container.querySelector('.cover-attribution')).toHaveTextContent('Photo : A. B.');
    rerender(<PlaylistCover name="Soir" attribution="Photo : A. B." />);
    expect(container.querySelector('.cover-attribution')).toBeNull();
  });
});
