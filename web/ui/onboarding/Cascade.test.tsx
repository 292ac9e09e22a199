import { act, fireEvent, render, screen } from '@testing-library/react';
import type { GenerationOutcome } from '../../core/onboarding/saveAnswers';
import type { GeneratedPlaylist } from '../../core/onboarding/madeForYou';
import type { Track } from '../../core/tracks';
import { setUsageEventSink } from '../../core/usage/recorder';
import { Cascade } from './Cascade';

const PLAYLISTS: GeneratedPlaylist[] = [
  { id: 'morning', name: 'Réveil doux', trackIds: [4], trackCount: 1, axes: { kind: 'signature', daypart: 'morning' } },
  { id: 'sig', name: 'Votre signature', trackIds: [3, 9999, 1], trackCount: 3, axes: { kind: 'signature' } },
  { id: 'wild', name: 'Pas de côté', trackIds: [8], trackCount: 12, axes: { kind: 'wildcard' } },
];

let events: { name: string; properties: Record<string, unknown> }[];
let stopEvents: () => void;

beforeEach(() => {
  vi.useFakeTimers();
  events = [];
  stopEvents = setUsageEventSink((name, properties) => events.push({ name, properties }));
});

afterEach(() => {
  stopEvents();
  vi.useRealTimers();
});

function renderCascade(outcome: GenerationOutcome | Promise<GenerationOutcome>, startList: (tracks: Track[]) => void = () => {}) {
  const onComplete = vi.fn();
  const onCustomise = vi.fn();
  render(
    <Cascade
      businessLabel="Restaurant"
      generation={Promise.resolve(outcome)}
      reducedMotion={false}
      startList={startList}
      onComplete={onComplete}
      onCustomise={onCustomise}
    />,
  );
  return { onComplete, onCustomise };
}

const advance = (ms: number) => act(() => vi.advanceTimersByTimeAsync(ms));

describe('Cascade', () => {
  it('shows its three messages one a second, for at least 3 s, then the failure line', async () => {
    const { onComplete } = renderCascade({ failed: true, playlists: [] });
    expect(screen.getByText('Analyse de votre Restaurant…')).toBeInTheDocument();
    expect(screen.queryByText('Sélection dans votre catalogue…')).toBeNull();
    await advance(1000);
    expect(screen.getByText('Sélection dans votre catalogue…')).toBeInTheDocument();
    await advance(1000);
    expect(screen.getByText('Composition de vos 8 playlists…')).toBeInTheDocument();
    expect(screen.queryByRole('heading', { name: 'Presque prêt…' })).toBeNull();
    await advance(1000);
    expect(screen.getByRole('heading', { name: 'Presque prêt…' })).toBeInTheDocument();
    expect(screen.getByText('Vos playlists seront prêtes au prochain lancement. Une erreur est survenue.')).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: 'Continuer →' }));
    expect(onComplete).toHaveBeenCalledTimes(1);
  });

  it('waits for a generation slower than 3 s', async () => {
    let answer: (outcome: GenerationOutcome) => void = () => {};
    renderCascade(new Promise<GenerationOutcome>((resolve) => (answer = resolve)));
    await advance(5000);
    expect(screen.queryByRole('heading', { name: 'Presque prêt…' })).toBeNull();
    await act(async () => answer({ failed: false, playlists: [] }));
    expect(screen.getByText('Catalogue en cours de constitution — revenez bientôt pour vos playlists personnalisées.')).toBeInTheDocument();
  });

  it('shows the cards and previews the signature playlist 1.6 s later, once', async () => {
    const started: number[][] = [];
    renderCascade({ failed: false, playlists: PLAYLISTS }, (tracks) => started.push(tracks.map((track) => track.id)));
    await advance(3000);
    expect(screen.getByRole('heading', { name: 'Voici 8 playlists faites pour vous' })).toBeInTheDocument();
    expect(screen.getByText('Matin')).toBeInTheDocument();
    expect(screen.getByText('Signature')).toBeInTheDocument();
    expect(screen.getByText('Surprise')).toBeInTheDocument();
    expect(screen.getByText('1 titre')).toBeInTheDocument();
    expect(screen.getByText('12 titres')).toBeInTheDocument();
    await advance(1500);
    expect(started).toEqual([]);
    await advance(100);
    expect(started).toEqual([[3, 1]]);
    expect(events).toEqual([{ name: 'auto_play_signature_started', properties: { playlistId: 'sig' } }]);
    expect(screen.getByText('▶ Aperçu en cours…')).toBeInTheDocument();
    await advance(30_000);
    expect(screen.queryByText('▶ Aperçu en cours…')).toBeNull();
    expect(started).toHaveLength(1);
  });

  it('offers to turn the sound on when the preview cannot start, and tries again', async () => {
    let refuse = true;
    const started: number[] = [];
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    renderCascade({ failed: false, playlists: PLAYLISTS }, (tracks) => {
      if (refuse) throw new Error('NotAllowedError');
      started.push(tracks[0].id);
    });
    await advance(3000);
    await advance(1600);
    const unmute = screen.getByRole('button', { name: 'Activer le son' });
    expect(unmute).toHaveTextContent('🔇 Activez le son');
    expect(events).toEqual([]);
    refuse = false;
    fireEvent.click(unmute);
    expect(started).toEqual([3]);
    expect(screen.queryByRole('button', { name: 'Activer le son' })).toBeNull();
    expect(screen.getByText('▶ Aperçu en cours…')).toBeInTheDocument();
  });

  it('"Lancer maintenant" plays the signature and completes; a card plays its own tracks', async () => {
    const started: number[][] = [];
    const { onComplete } = renderCascade({ failed: false, playlists: PLAYLISTS }, (tracks) =>
      started.push(tracks.map((track) => track.id)),
    );
    await advance(3000);
    fireEvent.click(screen.getByRole('button', { name: /Pas de côté/ }));
    expect(started).toEqual([[8]]);
    expect(events).toEqual([{ name: 'cascade_card_clicked', properties: { kind: 'wildcard' } }]);
    fireEvent.click(screen.getByRole('button', { name: 'Lancer maintenant' }));
    expect(started).toEqual([[8], [3, 1]]);
    expect(events.at(-1)).toEqual({ name: 'cta_lancer_clicked', properties: {} });
    expect(onComplete).toHaveBeenCalledTimes(1);
  });
});
