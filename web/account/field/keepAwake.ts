// Keeps the screen on during a round: the mobile shell's keep-awake service, else the screen wake lock.
// Unsupported or refused requests are ignored.

interface NativeKeepAwake {
  keepAwake?: () => Promise<void>;
  allowSleep?: () => Promise<void>;
}

function nativeKeepAwake(): NativeKeepAwake | null {
  const shell = (globalThis as { Capacitor?: { isNativePlatform?: () => boolean; Plugins?: { KeepAwake?: NativeKeepAwake } } }).Capacitor;
  return shell?.isNativePlatform?.() ? (shell.Plugins?.KeepAwake ?? null) : null;
}

interface WakeLockSentinelLike {
  release(): Promise<void>;
}

/** Asks for the screen to stay on; the returned function allows sleep again. */
export function keepScreenAwake(): () => void {
  const native = nativeKeepAwake();
  if (native) {
    void native.keepAwake?.().catch(() => {});
    return () => void native.allowSleep?.().catch(() => {});
  }
  let released = false;
  let sentinel: WakeLockSentinelLike | null = null;
  const wakeLock = (typeof navigator === 'undefined' ? undefined : navigator) as
    { wakeLock?: { request(type: 'screen'): Promise<WakeLockSentinelLike> } } | undefined;
  const request = () => {
    if (released || !wakeLock?.wakeLock || typeof document === 'undefined' || document.visibilityState !== 'visible') return;
    wakeLock.wakeLock
      .request('screen')
      .then((lock) => {
        if (released) void lock.release().catch(() => {});
        else sentinel = lock;
      })
      .catch(() => {});
  };
  // The browser drops the lock whenever the page is hidden; take it again when the page comes back.
  const onVisible = () => request();
  request();
  if (typeof document !== 'undefined') document.addEventListener('visibilitychange', onVisible);
  return () => {
    released = true;
    if (typeof document !== 'undefined') document.removeEventListener('visibilitychange', onVisible);
    void sentinel?.release().catch(() => {});
    sentinel = null;
  };
}
