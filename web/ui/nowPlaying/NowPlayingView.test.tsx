import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { ProvenanceAnswer } from '../../account/compliance/provenanceApi';
import { TRACKS, type Track } from '../../core/tracks';
import { arrowSeekTarget, NowPlayingView, shouldCloseAfterDrag, type NowPlayingViewProps } from './NowPlayingView';
import { createProvenanceChecker } from '../../account/compliance/provenance';
import { toComposedTrack } from '../../core/composed/composedTrack';
import { hostComposedTrack } from '../../core/composed/testing/composedFixtures';

const track: Track = { ...TRACKS[0], cover: '' };

function props(overrides: Partial<NowPlayingViewProps> = {}): NowPlayingViewProps {
  return {
    open: true,
    onClose: vi.fn(),
    track,
    isPlaying: false,
    onTogglePlay: vi.fn(),
    onPrevious: vi.fn(),
    onNext: vi.fn(),
    isLiked: false,
    onToggleLike: vi.fn(),
    elapsed: 10,
    duration: 90,
    onSeek: vi.fn(),
    volume: 0.7,
    onVolumeChange: vi.fn(),
    onOpenQueue: vi.fn(),
    // No request leaves the tests, and no answer comes back, unless a test asks for one.
    provenanceChecker: createProvenanceChecker({ request: () => new Promise<ProvenanceAnswer>(() => {}) }),
    ...overrides,
  };
}

/** Animation frames that run only when the test says so. */
function manualFrames() {
  let next = 1;
  const pending = new Map<number, FrameRequestCallback>();
  vi.stubGlobal('requestAnimationFrame', (callback: FrameRequestCallback) => {
    pending.set(next, callback);
    return next++;
  });
  vi.stubGlobal('cancelAnimationFrame', (id: number) => pending.delete(id));
  return {
    get pending() {
      return pending.size;
    },
    run(count = 1) {
      act(() => {
        for (let i = 0; i < count; i++) {
          const callbacks = [...pending.values()];
          pending.clear();
          for (const callback of callbacks) callback(performance.now());
        }
      });
    },
  };
}

function fakeAnalyser() {
  const analyser = {
    frequencyBinCount: 128,
    getByteFrequencyData: vi.fn((buffer: Uint8Array) => buffer.fill(200)),
  };
  return { analyser, ref: { current: analyser as unknown as AnalyserNode } };
}

// jsdom draws nothing: give canvases a context that accepts the calls.
beforeEach(() => {
  vi.spyOn(HTMLCanvasElement.prototype, 'getContext').mockImplementation(
    () =>
      ({
        clearRect: () => {},
        fillRect: () => {},
        createLinearGradient: () => ({ addColorStop: () => {} }),
      }) as unknown as CanvasRenderingContext2D,
  );
});

afterEach(() => {
  vi.unstubAllGlobals();
});

describe('NowPlayingView', () => {
  it('shows the track, its tags and badges with their texts and labels', () => {
    render(<NowPlayingView {...props()} />);
    const dialog = screen.getByRole('dialog', { name: `Lecture en cours : ${track.title}` });
    expect(dialog).toHaveTextContent(track.artist);
    for (const text of [`${track.bpm} BPM`, `Énergie ${track.energy}/100`, `Camelot ${track.camelot}`, 'Jazz & Swing']) {
      expect(screen.getByText(text)).toBeInTheDocument();
    }
    expect(screen.getByLabelText('Catalogue IA usage professionnel')).toHaveTextContent('✓ Usage pro');
    expect(screen.getByLabelText('Catalogue IA usage professionnel')).toHaveAttribute(
      'title',
      'Catalogue IA — hors répertoire SACEM (usage commercial professionnel)',
    );
    expect(screen.getByLabelText('Musique IA conforme AI Act art.50')).toHaveAttribute(
      'title',
      'Cette musique est générée par IA — Conformité AI Act art.50',
    );
    expect(screen.getByLabelText('Manifest C2PA en attente')).toHaveTextContent('C2PA pending');
    const slider = screen.getByRole('slider', { name: 'Position de lecture' });
    expect(slider).toHaveAttribute('aria-valuetext', '0:10 sur 1:30');
    expect(slider).toHaveAttribute('max', '90');
    expect(dialog).toHaveTextContent('-1:20');
  });

  it('leaves out energy 0 and a missing Camelot key', () => {
    render(<NowPlayingView {...props({ track: { ...track, energy: 0, camelot: '' } })} />);
    expect(screen.queryByText(/Énergie/)).toBeNull();
    expect(screen.queryByText(/Camelot/)).toBeNull();
  });

  it.each([
    { nominal: 120, max: '120', text: '0:00 sur 2:00' },
    { nominal: 0, max: '100', text: '0:00 sur 0:00' },
  ])('before the deck knows the length, shows the nominal $nominal s (slider end $max)', ({ nominal, max, text }) => {
    render(<NowPlayingView {...props({ track: { ...track, duration: nominal }, duration: 0, elapsed: 0 })} />);
    const slider = screen.getByRole('slider', { name: 'Position de lecture' });
    expect(slider).toHaveAttribute('max', max);
    expect(slider).toHaveAttribute('aria-valuetext', text);
  });

  it('is a modal dialog that takes the focus on opening', async () => {
    render(<NowPlayingView {...props()} />);
    const dialog = screen.getByRole('dialog');
    await waitFor(() => expect(dialog).toContainElement(document.activeElement as HTMLElement));
    expect(dialog).toHaveAttribute('aria-modal', 'true');
  });

  it('renders nothing while closed or without a current track', () => {
    const { rerender } = render(<NowPlayingView {...props({ open: false })} />);
    expect(screen.queryByRole('dialog')).toBeNull();
    rerender(<NowPlayingView {...props({ track: null })} />);
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('draws the cover image, or the title gradient without one', () => {
    const { rerender } = render(<NowPlayingView {...props({ track: { ...track, cover: '/covers/cafe.jpg' } })} />);
    expect(screen.getByRole('img', { name: track.title })).toHaveAttribute('src', '/covers/cafe.jpg');
    rerender(<NowPlayingView {...props()} />);
    expect(screen.queryByRole('img', { name: track.title })).toBeNull();
    expect(document.querySelector('.now-playing__cover--gradient')).not.toBeNull();
  });

  it('is breathing only while playing', () => {
    const { rerender } = render(<NowPlayingView {...props({ isPlaying: true })} />);
    expect(screen.getByRole('dialog')).toHaveClass('breathing');
    rerender(<NowPlayingView {...props({ isPlaying: false })} />);
    expect(screen.getByRole('dialog')).not.toHaveClass('breathing');
  });

  it('wires transport and actions to its inputs', () => {
    const p = props({ isPlaying: true, isLiked: true });
    render(<NowPlayingView {...p} />);
    fireEvent.click(screen.getByRole('button', { name: 'Précédent' }));
    fireEvent.click(screen.getByRole('button', { name: 'Suivant' }));
    fireEvent.click(screen.getByRole('button', { name: 'Pause' }));
    fireEvent.click(screen.getByRole('button', { name: 'Retirer favori' }));
    fireEvent.click(screen.getByRole('button', { name: 'Ouvrir la file de lecture' }));
    fireEvent.click(screen.getByRole('button', { name: 'Fermer' }));
    fireEvent.change(screen.getByRole('slider', { name: 'Volume' }), { target: { value: '0.25' } });
    fireEvent.change(screen.getByRole('slider', { name: 'Position de lecture' }), { target: { value: '42' } });
    for (const handler of [p.onPrevious, p.onNext, p.onTogglePlay, p.onToggleLike, p.onOpenQueue, p.onClose]) {
      expect(handler).toHaveBeenCalledTimes(1);
    }
    expect(p.onVolumeChange).toHaveBeenCalledWith(0.25);
    expect(p.onSeek).toHaveBeenCalledWith(42);
  });

  it('offers picture-in-picture only where the web view has it', () => {
    const { rerender } = render(<NowPlayingView {...props()} />);
    expect(screen.queryByRole('button', { name: 'Ouvrir Picture-in-Picture' })).toBeNull();
    vi.stubGlobal('documentPictureInPicture', { requestWindow: vi.fn() });
    rerender(<NowPlayingView {...props({ elapsed: 11 })} />);
    expect(screen.getByRole('button', { name: 'Ouvrir Picture-in-Picture' })).toBeInTheDocument();
  });
});

describe('keys', () => {
  it.each([
    { key: 'ArrowRight', elapsed: 88, duration: 90, target: 90 },
    { key: 'ArrowRight', elapsed: 10, duration: 90, target: 15 },
    { key: 'ArrowLeft', elapsed: 3, duration: 90, target: 0 },
    { key: 'ArrowLeft', elapsed: 40, duration: 90, target: 35 },
  ])('$key at $elapsed s of $duration s seeks to $target s, default prevented', ({ key, elapsed, duration, target }) => {
    const p = props({ elapsed, duration });
    render(<NowPlayingView {...p} />);
    const event = new KeyboardEvent('keydown', { key, cancelable: true });
    window.dispatchEvent(event);
    expect(p.onSeek).toHaveBeenCalledWith(target);
    expect(event.defaultPrevented).toBe(true);
  });

  it('Escape closes; no key acts once closed', () => {
    const p = props();
    const { rerender } = render(<NowPlayingView {...p} />);
    fireEvent.keyDown(window, { key: 'Escape' });
    expect(p.onClose).toHaveBeenCalledTimes(1);
    rerender(<NowPlayingView {...p} open={false} />);
    fireEvent.keyDown(window, { key: 'Escape' });
    fireEvent.keyDown(window, { key: 'ArrowRight' });
    expect(p.onClose).toHaveBeenCalledTimes(1);
    expect(p.onSeek).not.toHaveBeenCalled();
  });

  it('arrow seeks follow the latest position', () => {
    const p = props({ elapsed: 10 });
    const { rerender } = render(<NowPlayingView {...p} />);
    rerender(<NowPlayingView {...p} elapsed={60} />);
    fireEvent.keyDown(window, { key: 'ArrowRight' });
    expect(p.onSeek).toHaveBeenCalledWith(65);
  });

  it('clamps only at zero while the duration is unknown', () => {
    expect(arrowSeekTarget(10, 0, 1)).toBe(15);
    expect(arrowSeekTarget(2, 0, -1)).toBe(0);
  });
});

describe('drag to close', () => {
  it.each([
    { velocity: 501, offset: 20, closes: true },
    { velocity: 500, offset: 150, closes: false },
    { velocity: 0, offset: 151, closes: true },
    { velocity: -900, offset: -300, closes: false },
  ])('velocity $velocity px/s and offset $offset px: closes $closes', ({ velocity, offset, closes }) => {
    expect(shouldCloseAfterDrag({ velocity: { x: 0, y: velocity }, offset: { x: 0, y: offset } })).toBe(closes);
  });
});

describe('wake lock', () => {
  let release: ReturnType<typeof vi.fn>;
  let request: ReturnType<typeof vi.fn>;
  beforeEach(() => {
    release = vi.fn(async () => {});
    request = vi.fn(async () => ({ release, addEventListener: () => {} }));
    Object.defineProperty(navigator, 'wakeLock', { value: { request }, configurable: true });
  });
  afterEach(() => {
    delete (navigator as { wakeLock?: unknown }).wakeLock;
  });

  it('is held while open and released on close', async () => {
    const p = props();
    const { rerender } = render(<NowPlayingView {...p} />);
    await act(async () => {});
    expect(request).toHaveBeenCalledWith('screen');
    expect(release).not.toHaveBeenCalled();
    rerender(<NowPlayingView {...p} open={false} />);
    expect(release).toHaveBeenCalledTimes(1);
  });

  it('is not asked for while closed', async () => {
    render(<NowPlayingView {...props({ open: false })} />);
    await act(async () => {});
    expect(request).not.toHaveBeenCalled();
  });
});

describe('visualiser loop', () => {
  it('reads the analyser every frame only while open and playing', () => {
    const frames = manualFrames();
    const { analyser, ref } = fakeAnalyser();
    const p = props({ analyserRef: ref, isPlaying: true });
    const { rerender } = render(<NowPlayingView {...p} />);
    frames.run(3);
    expect(analyser.getByteFrequencyData).toHaveBeenCalledTimes(3);

    // Paused: the loop stops and no frame is left waiting.
    rerender(<NowPlayingView {...p} isPlaying={false} />);
    expect(frames.pending).toBe(0);
    frames.run(3);
    expect(analyser.getByteFrequencyData).toHaveBeenCalledTimes(3);

    rerender(<NowPlayingView {...p} isPlaying />);
    frames.run(2);
    expect(analyser.getByteFrequencyData).toHaveBeenCalledTimes(5);

    // Closed while playing: the loop stops as well.
    rerender(<NowPlayingView {...p} isPlaying open={false} />);
    frames.run(3);
    expect(analyser.getByteFrequencyData).toHaveBeenCalledTimes(5);
  });

  it('never starts while closed', () => {
    const frames = manualFrames();
    const { analyser, ref } = fakeAnalyser();
    render(<NowPlayingView {...props({ analyserRef: ref, isPlaying: true, open: false })} />);
    frames.run(3);
    expect(frames.pending).toBe(0);
    expect(analyser.getByteFrequencyData).not.toHaveBeenCalled();
  });
});

describe('reduced motion', () => {
  it('shows no visualiser and does not breathe', () => {
    const matchMedia = window.matchMedia;
    vi.stubGlobal('matchMedia', (query: string) => ({ ...matchMedia(query), matches: query.includes('reduced-motion') }));
    const frames = manualFrames();
    const { analyser, ref } = fakeAnalyser();
    render(<NowPlayingView {...props({ isPlaying: true, analyserRef: ref })} />);
    expect(screen.getByRole('dialog')).not.toHaveClass('breathing');
    expect(document.querySelector('canvas')).toBeNull();
    frames.run(2);
    expect(analyser.getByteFrequencyData).not.toHaveBeenCalled();
  });
});

describe('provenance badge', () => {
  it('offers no manifest for a track composed on this computer, and never asks the service about it', async () => {
    const request = vi.fn(async (): Promise<ProvenanceAnswer> => ({ kind: 'manifest', manifest: {} }));
    const composed = toComposedTrack(hostComposedTrack(3, 12))!;
    render(<NowPlayingView {...props({ track: composed, provenanceChecker: createProvenanceChecker({ request }), accessToken: 'tok' })} />);
    await act(async () => {});
    expect(screen.getByLabelText('Composé sur cet ordinateur — pas de manifest C2PA')).toHaveTextContent('Composé sur cet ordinateur');
    expect(screen.queryByText(/C2PA/)).toBeNull();
    expect(request).not.toHaveBeenCalled();
  });

  it('starts pending and turns verified when the manifest is there', async () => {
    let answer!: (value: ProvenanceAnswer) => void;
    const request = vi.fn(() => new Promise<ProvenanceAnswer>((resolve) => (answer = resolve)));
    render(<NowPlayingView {...props({ provenanceChecker: createProvenanceChecker({ request }), accessToken: 'tok' })} />);
    expect(screen.getByLabelText('Manifest C2PA en attente')).toBeInTheDocument();
    expect(request).toHaveBeenCalledWith(track.id, 'tok');
    await act(async () => answer({ kind: 'manifest', manifest: {} }));
    const badge = screen.getByLabelText('Manifest C2PA présent — origine IA attestée');
    expect(badge).toHaveTextContent('✓ C2PA');
    expect(badge).toHaveAttribute('title', 'Manifest C2PA présent — origine IA attestée');
  });

  it('asks again for a new track, and not for a track it knows', async () => {
    const request = vi.fn(async (_trackId: number, _token: string | null): Promise<ProvenanceAnswer> => ({
      kind: 'manifest',
      manifest: {},
    }));
    const checker = createProvenanceChecker({ request });
    const p = props({ provenanceChecker: checker });
    const { rerender } = render(<NowPlayingView {...p} />);
    await act(async () => {});
    rerender(<NowPlayingView {...p} track={{ ...TRACKS[1], cover: '' }} />);
    // The other track's answer never shows for this one.
    expect(screen.getByLabelText('Manifest C2PA en attente')).toBeInTheDocument();
    await act(async () => {});
    rerender(<NowPlayingView {...p} />);
    expect(screen.getByLabelText('Manifest C2PA présent — origine IA attestée')).toBeInTheDocument();
    await act(async () => {});
    expect(request.mock.calls.map(([id]) => id)).toEqual([TRACKS[0].id, TRACKS[1].id]);
  });

  it('does not ask while the full screen is closed', async () => {
    const request = vi.fn(async (_trackId: number, _token: string | null): Promise<ProvenanceAnswer> => ({
      kind: 'manifest',
      manifest: {},
    }));
    const p = props({ open: false, provenanceChecker: createProvenanceChecker({ request }) });
    const { rerender } = render(<NowPlayingView {...p} />);
    await act(async () => {});
    expect(request).not.toHaveBeenCalled();
    rerender(<NowPlayingView {...p} open />);
    await act(async () => {});
    expect(request).toHaveBeenCalledTimes(1);
  });
});
