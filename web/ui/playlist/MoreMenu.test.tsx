import { act, fireEvent, render, screen } from '@testing-library/react';
import type { UserPlaylist } from '../../core/playlists/userPlaylists';
import { CASCADE_CLOSE_DELAY_MS, MoreMenu, type MoreMenuProps } from './MoreMenu';

const mine: UserPlaylist = { id: 'pl-1', name: 'Terrasse', description: '', cover: null, trackIds: [], createdAt: 1 };

function renderMenu(overrides: Partial<MoreMenuProps> = {}) {
  const props: MoreMenuProps = {
    userPlaylists: [mine],
    showMembership: true,
    isLiked: false,
    editable: false,
    onAddAllTo: vi.fn(),
    onCreateWithAll: vi.fn(),
    onQueueAll: vi.fn(),
    onToggleMembership: vi.fn(),
    onShare: vi.fn(),
    onEdit: vi.fn(),
    onDelete: vi.fn(),
    ...overrides,
  };
  render(<MoreMenu {...props} />);
  fireEvent.click(screen.getByRole('button', { name: "Plus d'options" }));
  return props;
}

const submenu = () => screen.queryByRole('menu', { name: 'Ajouter à la playlist' });
const cascade = () => screen.getByRole('menuitem', { name: /Ajouter à la playlist/ }).parentElement as HTMLElement;

describe('more menu cascade', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('opens on pointing and closes 180 ms after the pointer leaves, unless it comes back', () => {
    renderMenu();
    fireEvent.pointerEnter(cascade());
    expect(submenu()).toBeInTheDocument();
    fireEvent.pointerLeave(cascade());
    act(() => vi.advanceTimersByTime(CASCADE_CLOSE_DELAY_MS - 10));
    expect(submenu()).toBeInTheDocument();
    fireEvent.pointerEnter(cascade());
    act(() => vi.advanceTimersByTime(500));
    expect(submenu()).toBeInTheDocument();
    fireEvent.pointerLeave(cascade());
    act(() => vi.advanceTimersByTime(CASCADE_CLOSE_DELAY_MS));
    expect(submenu()).not.toBeInTheDocument();
    expect(screen.getByRole('menu', { name: "Plus d'options" })).toBeInTheDocument();
  });

  it("lists the shop's playlists and hands the chosen one over, closing the menu", () => {
    const props = renderMenu();
    fireEvent.click(screen.getByRole('menuitem', { name: /Ajouter à la playlist/ }));
    fireEvent.click(screen.getByRole('menuitem', { name: 'Terrasse' }));
    expect(props.onAddAllTo).toHaveBeenCalledWith(mine);
    expect(screen.queryByRole('menu')).not.toBeInTheDocument();
  });

  it.each([
    [false, 'Ajouter à la bibliothèque'],
    [true, 'Retirer de la bibliothèque'],
  ])('membership item when liked is %s reads "%s"', (isLiked, label) => {
    const props = renderMenu({ isLiked });
    fireEvent.click(screen.getByRole('menuitem', { name: label }));
    expect(props.onToggleMembership).toHaveBeenCalledTimes(1);
  });

  it("has no membership item for the shop's own playlist, whose edit and delete are enabled", () => {
    const props = renderMenu({ showMembership: false, editable: true });
    expect(screen.queryByRole('menuitem', { name: /bibliothèque/ })).not.toBeInTheDocument();
    const edit = screen.getByRole('menuitem', { name: 'Modifier les informations' });
    expect(edit).toBeEnabled();
    expect(edit).not.toHaveAttribute('title');
    fireEvent.click(edit);
    expect(props.onEdit).toHaveBeenCalled();
  });

  it('closes on a mouse press outside it', () => {
    renderMenu();
    fireEvent.mouseDown(document.body);
    expect(screen.queryByRole('menu')).not.toBeInTheDocument();
  });
});

describe('more menu keys', () => {
  it('moves between enabled items with the arrow keys, skipping the disabled ones', () => {
    renderMenu();
    const menu = screen.getByRole('menu', { name: "Plus d'options" });
    const share = screen.getByRole('menuitem', { name: 'Partager' });
    share.focus();
    fireEvent.keyDown(menu, { key: 'ArrowDown' });
    // Edit and delete are disabled on a curated playlist: the focus wraps to the first item.
    expect(screen.getByRole('menuitem', { name: /Ajouter à la playlist/ })).toHaveFocus();
    fireEvent.keyDown(menu, { key: 'ArrowUp' });
    expect(share).toHaveFocus();
    fireEvent.keyDown(menu, { key: 'Home' });
    expect(screen.getByRole('menuitem', { name: /Ajouter à la playlist/ })).toHaveFocus();
  });
});
