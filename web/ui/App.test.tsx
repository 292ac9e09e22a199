import { render, screen } from '@testing-library/react';
import { App } from './App';

describe('App', () => {
  it('renders the product name in French', () => {
    render(<App />);
    expect(screen.getByRole('heading', { name: 'Calmeria' })).toBeInTheDocument();
  });
});
