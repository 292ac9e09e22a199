import { act, renderHook } from '@testing-library/react';
import { setUsageEventSink } from '../usage/recorder';
import { isOutputChoiceBlocked, useAudioOutput } from './useAudioOutput';

const KEY = 'calmeria:audio-sink-id';

function deckWithSinkSelection(result: Promise<void> = Promise.resolve()) {
  const el = document.createElement('audio') as HTMLAudioElement & { setSinkId: ReturnType<typeof vi.fn> };
  el.setSinkId = vi.fn(() => result);
  return el;
}

function installPicker(select: () => Promise<{ deviceId: string }>) {
  Object.defineProperty(navigator, 'mediaDevices', { value: { selectAudioOutput: vi.fn(select) }, configurable: true });
}

afterEach(() => {
  Reflect.deleteProperty(navigator, 'mediaDevices');
});

describe('isOutputChoiceBlocked', () => {
  it.each([
    ['Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X)', 0, true],
    ['Mozilla/5.0 (iPad; CPU OS 17_0 like Mac OS X)', 5, true],
    ['Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7)', 5, true],
    ['Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7)', 0, false],
    ['Mozilla/5.0 (X11; Linux x86_64)', 0, false],
  ])('%s with %i touch points: %s', (ua, touches, expected) => {
    expect(isOutputChoiceBlocked(ua, touches)).toBe(expected);
  });
});

describe('useAudioOutput', () => {
  it('is unsupported when neither the decks nor the web view can choose an output', () => {
    const { result } = renderHook(() => useAudioOutput(document.createElement('audio'), null));
    expect(result.current.supported).toBe(false);
  });

  it('applies the stored device to every deck that can take it', () => {
    localStorage.setItem(KEY, 'speaker-2');
    const a = deckWithSinkSelection();
    const b = deckWithSinkSelection();
    const { result } = renderHook(() => useAudioOutput(a, b));
    expect(result.current.supported).toBe(true);
    expect(result.current.sinkId).toBe('speaker-2');
    expect(a.setSinkId).toHaveBeenCalledWith('speaker-2');
    expect(b.setSinkId).toHaveBeenCalledWith('speaker-2');
  });

  it('logs a device the deck refuses', async () => {
    localStorage.setItem(KEY, 'gone');
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    renderHook(() => useAudioOutput(deckWithSinkSelection(Promise.reject(new Error('NotFound'))), null));
    await act(async () => {});
    expect(warn).toHaveBeenCalledWith('[useAudioOutput] setSinkId failed', expect.any(Error));
  });

  it('adopts and stores the device chosen in the picker, and records the opening', async () => {
    installPicker(async () => ({ deviceId: 'usb-dac' }));
    const a = deckWithSinkSelection();
    const recordUsage = vi.fn();
    const unregister = setUsageEventSink(recordUsage);
    const { result } = renderHook(() => useAudioOutput(a, null));
    await act(() => result.current.pickOutput());
    unregister();
    expect(recordUsage).toHaveBeenCalledWith('airplay_picker_opened', { ua: navigator.userAgent });
    expect(result.current.sinkId).toBe('usb-dac');
    expect(result.current.picking).toBe(false);
    expect(localStorage.getItem(KEY)).toBe('usb-dac');
    expect(a.setSinkId).toHaveBeenCalledWith('usb-dac');
  });

  it('stays silent when the user closes the picker', async () => {
    installPicker(async () => {
      throw new DOMException('dismissed', 'NotAllowedError');
    });
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const { result } = renderHook(() => useAudioOutput(deckWithSinkSelection(), null));
    await act(() => result.current.pickOutput());
    expect(warn).not.toHaveBeenCalled();
    expect(result.current.picking).toBe(false);
    expect(result.current.sinkId).toBe('');
  });

  it('reset goes back to the system default and forgets the key', async () => {
    localStorage.setItem(KEY, 'speaker-2');
    const { result } = renderHook(() => useAudioOutput(deckWithSinkSelection(), null));
    act(() => result.current.reset());
    expect(result.current.sinkId).toBe('');
    expect(localStorage.getItem(KEY)).toBeNull();
  });
});
