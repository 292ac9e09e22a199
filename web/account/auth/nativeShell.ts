// What the player needs to know when it runs inside a native mobile shell.

interface NativeShellGlobal {
  isNativePlatform?: () => boolean;
  getPlatform?: () => string;
  Plugins?: { Device?: { getId?: () => Promise<{ identifier?: string; uuid?: string }> } };
}

function shell(): NativeShellGlobal | null {
  if (typeof window === 'undefined') return null;
  const candidate = (window as { Capacitor?: NativeShellGlobal }).Capacitor;
  return candidate?.isNativePlatform?.() ? candidate : null;
}

/** The mobile platform's name (`ios`, `android`), or null outside a native shell. */
export function nativePlatform(): string | null {
  try {
    return shell()?.getPlatform?.() ?? null;
  } catch {
    return null;
  }
}

/** The device identifier reported by the shell's device service, when there is one. */
export async function nativeDeviceIdentifier(): Promise<string | null> {
  try {
    const id = await shell()?.Plugins?.Device?.getId?.();
    return id?.identifier || id?.uuid || null;
  } catch {
    return null;
  }
}
