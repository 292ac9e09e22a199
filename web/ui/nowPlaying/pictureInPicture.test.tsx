import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { TRACKS } from '../../core/tracks';
import { NowPlayingView, type NowPlayingViewProps } from './NowPlayingView';
import { PIP_BASE_STYLE } from './pictureInPicture';
import { createProvenanceChecker } from '../../account/compliance/provenance';

const track = { ...TRACKS[2], cover: '' };

function props(overrides: Partial<NowPlayingViewProps> = {}): NowPlayingViewProps {
  return {
    open: true,
    onClose: vi.fn(),
    track,
    isPlaying: true,
    onTogglePlay: vi.fn(),
    onPrevious: vi.fn(),
    onNext: vi.fn(),
    isLiked: false,
    onToggleLike: vi.fn(),
    elapsed: 0,
    duration: 90,
    onSeek: vi.fn(),
    volume: 0.5,
    onVolumeChange: vi.fn(),
    onOpenQueue: vi.fn(),
    provenanceChecker: createProvenanceChecker({ request: () => new Promise(() => {}) }),
    ...overrides,
  };
}

/** A second document standing in for the picture-in-picture window. */
function pipWindowStandIn() {
  const frame = document.createElement('iframe');
  document.body.appendChild(frame);
  const pip = frame.contentWindow!;
  const close = vi.fn(() => pip.dispatchEvent(new Event('pagehide')));
  Object.defineProperty(pip, 'close', { value: close });
  return { pip, close, frame };
}

let pageStyle: HTMLStyleElement;
beforeEach(() => {
  vi.spyOn(HTMLCanvasElement.prototype, 'getContext').mockReturnValue(null);
  pageStyle = document.createElement('style');
  pageStyle.textContent = '.page-rule { color: red; }';
  document.head.appendChild(pageStyle);
});
afterEach(() => {
  pageStyle.remove();
  vi.unstubAllGlobals();
});

describe('picture-in-picture', () => {
  it('opens a 360 × 100 window dressed with the page styles and draws the mini player into it', async () => {
    const { pip, close } = pipWindowStandIn();
    const requestWindow = vi.fn(async () => pip);
    vi.stubGlobal('documentPictureInPicture', { requestWindow });
    const p = props();
    render(<NowPlayingView {...p} />);
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Ouvrir Picture-in-Picture' })));

    expect(requestWindow).toHaveBeenCalledWith({ width: 360, height: 100 });
    const styles = [...pip.document.head.querySelectorAll('style')].map((s) => s.textContent);
    expect(styles).toContain('.page-rule { color: red; }');
    expect(styles.at(-1)).toBe(PIP_BASE_STYLE);

    const mini = within(pip.document.body);
    expect(mini.getByText(track.title)).toBeInTheDocument();
    expect(mini.getByText(`${track.artist} · ${track.bpm} BPM`)).toBeInTheDocument();
    fireEvent.click(mini.getByRole('button', { name: 'Pause' }));
    fireEvent.click(mini.getByRole('button', { name: 'Suivant' }));
    expect(p.onTogglePlay).toHaveBeenCalledTimes(1);
    expect(p.onNext).toHaveBeenCalledTimes(1);

    act(() => fireEvent.click(mini.getByRole('button', { name: 'Fermer PiP' })));
    expect(close).toHaveBeenCalled();
    expect(pip.document.body).toBeEmptyDOMElement();
  });

  it('forgets a window that closes by itself', async () => {
    const { pip } = pipWindowStandIn();
    vi.stubGlobal('documentPictureInPicture', { requestWindow: async () => pip });
    render(<NowPlayingView {...props()} />);
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Ouvrir Picture-in-Picture' })));
    expect(within(pip.document.body).getByRole('button', { name: 'Fermer PiP' })).toBeInTheDocument();
    act(() => {
      pip.dispatchEvent(new Event('pagehide'));
    });
    expect(pip.document.body).toBeEmptyDOMElement();
  });

  it('logs a refused window and changes nothing else', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const refusal = new DOMException('no gesture', 'NotAllowedError');
    vi.stubGlobal('documentPictureInPicture', { requestWindow: async () => Promise.reject(refusal) });
    render(<NowPlayingView {...props()} />);
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Ouvrir Picture-in-Picture' })));
    expect(warn).toHaveBeenCalledWith('PiP open failed:', refusal);
    expect(screen.getByRole('dialog')).toBeInTheDocument();
  });
});
