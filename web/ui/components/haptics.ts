// Short haptic signals: the native shell's haptics service when there is one, else the vibration
// interface, else nothing. Failures are ignored.

export type HapticSignal = 'light' | 'medium' | 'success' | 'selection';

const VIBRATION: Record<HapticSignal, number | number[]> = {
  light: 8,
  medium: 15,
  success: [10, 30, 10],
  selection: 5,
};

interface NativeHaptics {
  impact?: (options: { style: 'LIGHT' | 'MEDIUM' }) => Promise<void>;
  notification?: (options: { type: 'SUCCESS' }) => Promise<void>;
  selectionChanged?: () => Promise<void>;
}

function nativeHaptics(): NativeHaptics | null {
  const shell = (globalThis as { Capacitor?: { isNativePlatform?: () => boolean; Plugins?: { Haptics?: NativeHaptics } } }).Capacitor;
  return shell?.isNativePlatform?.() ? (shell.Plugins?.Haptics ?? null) : null;
}

export function haptic(signal: HapticSignal): void {
  try {
    const native = nativeHaptics();
    if (native) {
      const call =
        signal === 'light'
          ? native.impact?.({ style: 'LIGHT' })
          : signal === 'medium'
            ? native.impact?.({ style: 'MEDIUM' })
            : signal === 'success'
              ? native.notification?.({ type: 'SUCCESS' })
              : native.selectionChanged?.();
      void call?.catch(() => {});
      return;
    }
    if (typeof navigator !== 'undefined' && typeof navigator.vibrate === 'function') navigator.vibrate(VIBRATION[signal]);
  } catch {
    // a device without haptics simply stays still
  }
}
