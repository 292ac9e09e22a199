// Choice of the output device for both decks, remembered under `calmeria:audio-sink-id`.

import { useCallback, useContext, useEffect, useMemo, useState } from 'react';
import { STORAGE_KEYS, readKey } from '../storage/keys';
import { removeKey, writeText } from '../storage/storage';
import { recordUsageEvent } from '../usage/recorder';
import { AudioGraphContext } from './AudioGraphContext';

const LOG = '[useAudioOutput]';

type SinkCapable = { setSinkId?: (id: string) => Promise<void> };
type PickerCapable = { selectAudioOutput?: (options?: object) => Promise<{ deviceId: string }> };

function offersSinkSelection(el: unknown): el is SinkCapable & HTMLMediaElement {
  return !!el && typeof (el as SinkCapable).setSinkId === 'function';
}

function outputPicker(): PickerCapable['selectAudioOutput'] | null {
  const devices = (typeof navigator === 'undefined' ? undefined : navigator.mediaDevices) as (MediaDevices & PickerCapable) | undefined;
  return typeof devices?.selectAudioOutput === 'function' ? devices.selectAudioOutput.bind(devices) : null;
}

/** Handhelds (and iPads that present themselves as a Macintosh) route audio themselves. */
export function isOutputChoiceBlocked(userAgent: string, maxTouchPoints: number): boolean {
  if (/iPhone|iPad|iPod/.test(userAgent)) return true;
  return /Macintosh/.test(userAgent) && maxTouchPoints > 1;
}

function insideDesktopHost(): boolean {
  return (globalThis as { __CALMERIA_DESKTOP__?: unknown }).__CALMERIA_DESKTOP__ !== undefined;
}

export function useAudioOutput(audioA: HTMLMediaElement | null, audioB: HTMLMediaElement | null) {
  const graph = useContext(AudioGraphContext);
  const [sinkId, setSinkId] = useState<string>(() => readKey('audioSinkId') ?? '');
  const [picking, setPicking] = useState(false);

  const supported = useMemo(() => {
    const userAgent = typeof navigator === 'undefined' ? '' : navigator.userAgent;
    const touchPoints = typeof navigator === 'undefined' ? 0 : (navigator.maxTouchPoints ?? 0);
    if (isOutputChoiceBlocked(userAgent, touchPoints)) return false;
    return offersSinkSelection(audioA) || outputPicker() !== null;
  }, [audioA]);

  useEffect(() => {
    if (!sinkId) return;
    for (const el of [audioA, audioB]) {
      if (!offersSinkSelection(el)) continue;
      el.setSinkId!(sinkId).catch((error: unknown) => console.warn(`${LOG} setSinkId failed`, error));
    }
    // Once the decks play through the audio graph, the graph's output is what the user hears.
    const ctx = graph?.ctxRef.current as (AudioContext & SinkCapable) | null | undefined;
    if (offersSinkSelection(ctx)) {
      ctx.setSinkId!(sinkId).catch((error: unknown) => console.warn(`${LOG} setSinkId failed`, error));
    }
    writeText(STORAGE_KEYS.audioSinkId, sinkId, LOG);
  }, [sinkId, audioA, audioB, graph?.graphReady, graph?.ctxRef]);

  const pickOutput = useCallback(async () => {
    recordUsageEvent('airplay_picker_opened', { ua: typeof navigator === 'undefined' ? '' : navigator.userAgent });
    setPicking(true);
    try {
      const picker = outputPicker();
      if (picker) {
        const device = await picker();
        if (device?.deviceId) setSinkId(device.deviceId);
      } else if (insideDesktopHost()) {
        console.info(`${LOG} choose the sound output in the operating system's sound settings`);
      } else {
        console.info(`${LOG} choose an AirPlay output from the control centre`);
      }
    } catch (error) {
      const name = (error as { name?: unknown } | null)?.name;
      // The user closing the picker is not an error.
      if (name !== 'NotAllowedError' && name !== 'AbortError') console.warn(`${LOG} picker error`, error);
    } finally {
      setPicking(false);
    }
  }, []);

  const reset = useCallback(() => {
    setSinkId('');
    removeKey(STORAGE_KEYS.audioSinkId, LOG);
  }, []);

  return { sinkId, supported, picking, pickOutput, reset };
}
