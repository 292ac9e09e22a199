import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { installFakeHost, type FakeHost } from '../../bridge/testing/fakeHost';
import { applyComposerListing, resetComposedCatalogue, useComposedCatalogue } from '../../core/composed/composedCatalogue';
import { formatBytes, spaceUsedLine } from '../../core/composed/composerTexts';
import { composedId, hostComposedTrack } from '../../core/composed/testing/composedFixtures';
import { reloadLikedTracks, toggleLike } from '../../core/player/likedTracks';
import { reloadUserPlaylists, userPlaylistActions } from '../../core/playlists/userPlaylists';
import { CompositionSection } from './CompositionSection';

let host: FakeHost | undefined;
afterEach(() => {
  host?.remove();
  host = undefined;
  resetComposedCatalogue();
  localStorage.clear();
  reloadLikedTracks();
  reloadUserPlaylists();
});

const liked = composedId(0, 1);
const listed = composedId(1, 1);
const plain = composedId(2, 1);

function setUp() {
  let tracks = [hostComposedTrack(0, 1), hostComposedTrack(1, 1), hostComposedTrack(2, 1)];
  let enabled = true;
  const listing = () => ({ enabled, state: 'composing', bytes_used: 1_234_000_000, cap_bytes: 2_000_000_000, tracks });
  host = installFakeHost({
    answers: {
      'composer.list': listing,
      'composer.set_enabled': (args) => {
        enabled = args.enabled === true;
        return null;
      },
      'composer.set_cap': () => null,
      'composer.remove_all': (args) => {
        const keep = new Set(args.keep as number[]);
        const before = tracks.length;
        tracks = tracks.filter((t) => keep.has(t.id));
        return { removed: before - tracks.length };
      },
    },
  });
  applyComposerListing(listing());
  toggleLike(liked);
  userPlaylistActions.create('Terrasse', [listed]);
  render(<CompositionSection />);
}

describe('sizes in French units', () => {
  it.each([
    [0, '0 Mo'],
    [850_000_000, '850 Mo'],
    [1_234_000_000, '1,2 Go'],
    [2_000_000_000, '2 Go'],
    [12_500_000_000, '13 Go'],
  ])('%d bytes: %s', (bytes, text) => {
    expect(formatBytes(bytes).replace('\u00a0', ' ')).toBe(text);
  });

  it('says the space used against the cap', () => {
    expect(spaceUsedLine(1_234_000_000, 2_000_000_000).replaceAll('\u00a0', ' ')).toBe('1,2 Go sur 2 Go');
  });
});

describe('the compositions section of the settings', () => {
  it('is absent outside the desktop host', () => {
    const { container } = render(<CompositionSection />);
    expect(container).toBeEmptyDOMElement();
  });

  it('shows the switch on, the space used and its cap, and sends changes to the host', async () => {
    setUp();
    const toggle = screen.getByRole('checkbox', { name: 'Nouvelles compositions' });
    expect(toggle).toBeChecked();
    expect(screen.getByTestId('composer-space').textContent?.replaceAll('\u00a0', ' ')).toBe('3 compositions · 1,2 Go sur 2 Go');
    fireEvent.click(toggle);
    await waitFor(() => expect(host!.callsOf('composer.set_enabled')).toEqual([{ enabled: false }]));
    expect(toggle).not.toBeChecked();
    fireEvent.change(screen.getByRole('combobox', { name: 'Espace réservé' }), { target: { value: '5000000000' } });
    await waitFor(() => expect(host!.callsOf('composer.set_cap')).toEqual([{ bytes: 5_000_000_000 }]));
  });

  it.each([
    {
      name: 'keeps the liked and listed compositions',
      tick: false,
      keep: [liked, listed],
      left: [liked, listed],
      said: '1 composition supprimée',
    },
    { name: 'removes them too when the box is ticked', tick: true, keep: [], left: [], said: '3 compositions supprimées' },
  ])('"Supprimer toutes les compositions" asks first, then $name', async ({ tick, keep, left, said }) => {
    setUp();
    fireEvent.click(screen.getByRole('button', { name: 'Supprimer toutes les compositions' }));
    const dialog = await screen.findByRole('alertdialog', { name: 'Supprimer toutes les compositions ?' });
    expect(host!.callsOf('composer.remove_all')).toEqual([]);
    const box = screen.getByRole('checkbox', { name: /Supprimer aussi les compositions aimées/ });
    expect(box).not.toBeChecked();
    if (tick) fireEvent.click(box);
    fireEvent.click(screen.getByRole('button', { name: 'Supprimer' }));
    await waitFor(() => expect(dialog).not.toBeInTheDocument());
    expect(host!.callsOf('composer.remove_all')).toHaveLength(1);
    expect([...(host!.callsOf('composer.remove_all')[0].keep as number[])].sort()).toEqual([...keep].sort());
    expect(
      useComposedCatalogue
        .getState()
        .tracks.map((t) => t.id)
        .sort(),
    ).toEqual([...left].sort());
    expect(screen.getByRole('status')).toHaveTextContent(said);
    expect(useComposedCatalogue.getState().tracks.some((t) => t.id === plain)).toBe(false);
  });
});
