import { fireEvent, render, screen } from '@testing-library/react';
import { Cover } from './Cover';
import { gradientForName } from '../core/tracks';

function backgroundOf(element: HTMLElement) {
  // jsdom drops gradients from `background`; read the inline style text instead
  return element.getAttribute('style') ?? '';
}

describe('Cover', () => {
  it('shows the image while it loads', () => {
    render(<Cover src="/covers/a.jpg" name="zen-wellness" alt="Zen Wellness" />);
    expect(screen.getByRole('img', { name: 'Zen Wellness' }).tagName).toBe('IMG');
  });

  it('asks no image host in a build without remote covers (the default): the name gradient shows', () => {
    render(<Cover src="https://media.example/covers/a.jpg" name="zen-wellness" alt="Zen Wellness" />);
    expect(screen.getByRole('img', { name: 'Zen Wellness' }).tagName).toBe('DIV');
  });

  it('falls back to the name gradient when the image fails to load', () => {
    render(<Cover src="/covers/a.jpg" name="zen-wellness" alt="Zen Wellness" icon="🧘" />);
    fireEvent.error(screen.getByRole('img', { name: 'Zen Wellness' }));
    const fallback = screen.getByRole('img', { name: 'Zen Wellness' });
    expect(fallback.tagName).toBe('DIV');
    expect(backgroundOf(fallback)).toContain(gradientForName('zen-wellness'));
    expect(fallback).toHaveTextContent('🧘');
  });

  it('draws the gradient when there is no image, and tries again when the address changes', () => {
    const { rerender } = render(<Cover name="Terrasse" alt="Terrasse" />);
    expect(screen.getByRole('img', { name: 'Terrasse' }).tagName).toBe('DIV');
    rerender(<Cover src="/covers/b.jpg" name="Terrasse" alt="Terrasse" />);
    expect(screen.getByRole('img', { name: 'Terrasse' }).tagName).toBe('IMG');
  });
});
