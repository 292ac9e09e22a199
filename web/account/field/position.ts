// The user's position: the mobile shell's position service when the page runs in one, else the web
// view's geolocation. Never throws: a failure comes back as its reason.

import type { Position } from './distance';

export type PositionFailure = 'unsupported' | 'denied' | 'unavailable' | 'timeout';

export type PositionResult = { ok: true; position: Position } | { ok: false; reason: PositionFailure };

export interface PositionRequest {
  highAccuracy?: boolean;
  timeoutMs?: number;
  /** Whether the web fallback takes the options above too (the list leaves it its defaults). */
  optionsOnWeb?: boolean;
}

interface NativeGeolocation {
  getCurrentPosition?: (options: { enableHighAccuracy?: boolean; timeout?: number }) => Promise<{
    coords?: { latitude?: number; longitude?: number };
  }>;
}

function nativeGeolocation(): NativeGeolocation | null {
  const shell = (globalThis as { Capacitor?: { isNativePlatform?: () => boolean; Plugins?: { Geolocation?: NativeGeolocation } } })
    .Capacitor;
  return shell?.isNativePlatform?.() ? (shell.Plugins?.Geolocation ?? null) : null;
}

function valid(latitude: unknown, longitude: unknown): Position | null {
  return typeof latitude === 'number' && typeof longitude === 'number' && Number.isFinite(latitude) && Number.isFinite(longitude)
    ? { latitude, longitude }
    : null;
}

function reasonOfNativeError(error: unknown): PositionFailure {
  const message = error instanceof Error ? error.message.toLowerCase() : String(error).toLowerCase();
  if (message.includes('denied') || message.includes('permission')) return 'denied';
  if (message.includes('timeout')) return 'timeout';
  return 'unavailable';
}

export async function currentPosition(request: PositionRequest = {}): Promise<PositionResult> {
  const options = { enableHighAccuracy: request.highAccuracy ?? true, timeout: request.timeoutMs ?? 10_000 };
  const native = nativeGeolocation();
  if (native?.getCurrentPosition) {
    try {
      const answer = await native.getCurrentPosition(options);
      const position = valid(answer?.coords?.latitude, answer?.coords?.longitude);
      return position ? { ok: true, position } : { ok: false, reason: 'unavailable' };
    } catch (error) {
      return { ok: false, reason: reasonOfNativeError(error) };
    }
  }
  const geolocation = typeof navigator === 'undefined' ? undefined : navigator.geolocation;
  if (!geolocation || typeof geolocation.getCurrentPosition !== 'function') return { ok: false, reason: 'unsupported' };
  return new Promise<PositionResult>((resolve) => {
    try {
      geolocation.getCurrentPosition(
        (answer) => {
          const position = valid(answer.coords?.latitude, answer.coords?.longitude);
          resolve(position ? { ok: true, position } : { ok: false, reason: 'unavailable' });
        },
        (error) => {
          const reason: PositionFailure = error?.code === 1 ? 'denied' : error?.code === 3 ? 'timeout' : 'unavailable';
          resolve({ ok: false, reason });
        },
        request.optionsOnWeb ? options : undefined,
      );
    } catch {
      resolve({ ok: false, reason: 'unsupported' });
    }
  });
}

/** Why the list is in alphabetical order. */
export const POSITION_FAILURE_TEXTS: Readonly<Record<PositionFailure, string>> = {
  unsupported: 'Géolocalisation indisponible sur cet appareil : prospects triés par nom.',
  denied: 'Accès à la position refusé : prospects triés par nom.',
  unavailable: 'Position introuvable : prospects triés par nom.',
  timeout: 'Position introuvable à temps : prospects triés par nom.',
};
