import { act, screen, waitFor } from '@testing-library/react';
import { usePlayerStore } from '../../core/stores/playerStore';
import { useUIStore } from '../../core/stores/uiStore';
import { renderApp } from './testing';

vi.setConfig({ testTimeout: 20_000 });

afterEach(() => {
  useUIStore.getState().resetUIStore();
  usePlayerStore.getState().resetPlayerStore();
});

describe('the queue drawer in the shell', () => {
  it('loads on its first opening, follows the open flag and makes room in the page', async () => {
    renderApp('/');
    await screen.findByRole('navigation', { name: 'Navigation principale' });
    expect(screen.queryByRole('complementary', { name: 'File de lecture' })).not.toBeInTheDocument();

    act(() => useUIStore.getState().openQueue());
    expect(await screen.findByRole('complementary', { name: 'File de lecture' }, { timeout: 10_000 })).toBeInTheDocument();
    expect(document.body).toHaveClass('queue-open');

    act(() => useUIStore.getState().closeQueue());
    expect(document.body).not.toHaveClass('queue-open');
    await waitFor(() => expect(screen.queryByRole('complementary', { name: 'File de lecture' })).not.toBeInTheDocument());

    act(() => useUIStore.getState().toggleQueue());
    expect(screen.getByRole('complementary', { name: 'File de lecture' })).toBeInTheDocument();
  });
});
