import { act, fireEvent, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { MemoryRouter, Route, Routes, useLocation } from '../router';
import { usePlayerStore } from '../../core/stores/playerStore';
import { useUIStore } from '../../core/stores/uiStore';
import { GlobalShortcuts } from './GlobalShortcuts';

function Where() {
  return <output data-testid="location">{useLocation().pathname}</output>;
}

function mount(path: string, onButton = vi.fn()) {
  render(
    <MemoryRouter initialEntries={[path]}>
      <GlobalShortcuts />
      <Where />
      <button type="button" onClick={onButton}>
        Un bouton
      </button>
      <input aria-label="Champ" />
      <Routes>
        <Route path="*" element={null} />
      </Routes>
    </MemoryRouter>,
  );
  return onButton;
}

afterEach(() => {
  usePlayerStore.getState().resetPlayerStore();
  useUIStore.getState().resetUIStore();
});

describe('GlobalShortcuts', () => {
  it('Space on a focused button activates the button and leaves playback alone', async () => {
    const onButton = mount('/');
    const user = userEvent.setup();
    screen.getByRole('button', { name: 'Un bouton' }).focus();
    await user.keyboard(' ');
    expect(onButton).toHaveBeenCalledTimes(1);
    expect(usePlayerStore.getState().isPlaying).toBe(false);
  });

  it('Space elsewhere toggles playback; in a text field it types a space', async () => {
    mount('/');
    const user = userEvent.setup();
    act(() => fireEvent.keyDown(window, { key: ' ' }));
    expect(usePlayerStore.getState().isPlaying).toBe(true);
    await user.type(screen.getByLabelText('Champ'), 'a b');
    expect(screen.getByLabelText('Champ')).toHaveValue('a b');
    expect(usePlayerStore.getState().isPlaying).toBe(true);
  });

  it.each([
    ['k on /', '/', 'k', '/kiosk'],
    ['k on /kiosk', '/kiosk', 'k', '/'],
    ['Escape on /kiosk', '/kiosk', 'Escape', '/'],
    ['Escape on /', '/', 'Escape', '/'],
    ['K (upper case) on /', '/', 'K', '/'],
  ])('%s ends on the expected page', (_label, start, key, end) => {
    mount(start);
    act(() => fireEvent.keyDown(window, { key }));
    expect(screen.getByTestId('location')).toHaveTextContent(new RegExp(`^${end}$`));
  });

  it('m mutes, and restores 0.7 from silence', () => {
    mount('/');
    act(() => usePlayerStore.getState().setVolume(0.4));
    act(() => fireEvent.keyDown(window, { key: 'm' }));
    expect(usePlayerStore.getState().volume).toBe(0);
    act(() => fireEvent.keyDown(window, { key: 'm' }));
    expect(usePlayerStore.getState().volume).toBe(0.7);
  });

  it('Ctrl+K toggles the search palette, even from a text field', () => {
    mount('/');
    screen.getByLabelText('Champ').focus();
    act(() => fireEvent.keyDown(screen.getByLabelText('Champ'), { key: 'k', ctrlKey: true }));
    expect(useUIStore.getState().searchOpen).toBe(true);
    act(() => fireEvent.keyDown(window, { key: 'k', metaKey: true }));
    expect(useUIStore.getState().searchOpen).toBe(false);
    expect(screen.getByTestId('location')).toHaveTextContent(/^\/$/);
  });
});
