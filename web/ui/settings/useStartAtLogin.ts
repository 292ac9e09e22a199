// The start-at-login switch of the settings page: reads the host's registration each time it is shown,
// changes it through the host, then records the choice in the host's settings store (the store the
// host's start-up policy reads).
import { useCallback, useEffect, useState } from 'react';
import { postAutostartEvent } from '../../account/usage/autostartEvent';
import { autostartDisable, autostartEnable, autostartIsEnabled, openSettingsStore } from '../../bridge';

export const HOST_SETTINGS_FILE = 'settings.json';
export const AUTOSTART_SETTING_KEY = 'autostart_enabled';

export interface StartAtLogin {
  /** True until the first read has answered. */
  loading: boolean;
  enabled: boolean;
  /** The text of the last failure, or null. */
  error: string | null;
  /** True while a change is in flight. */
  changing: boolean;
  change: (enable: boolean) => Promise<boolean>;
}

function failureText(error: unknown): string {
  if (error instanceof Error && error.message) return error.message;
  return typeof error === 'string' && error ? error : String(error);
}

export function useStartAtLogin(): StartAtLogin {
  const [loading, setLoading] = useState(true);
  const [enabled, setEnabled] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [changing, setChanging] = useState(false);

  useEffect(() => {
    let live = true;
    autostartIsEnabled()
      .then((value) => live && setEnabled(value))
      .catch((failure: unknown) => {
        // A registration that cannot be read counts as absent.
        console.warn('[SettingsView] autostart read failed:', failure);
        if (live) setEnabled(false);
      })
      .finally(() => live && setLoading(false));
    return () => {
      live = false;
    };
  }, []);

  const change = useCallback(async (enable: boolean): Promise<boolean> => {
    setChanging(true);
    setError(null);
    try {
      await (enable ? autostartEnable() : autostartDisable());
      // A change the host made is also told to the hosted service (best effort; nothing without a service).
      void postAutostartEvent(enable);
      setEnabled(enable);
      const store = await openSettingsStore(HOST_SETTINGS_FILE);
      await store.set(AUTOSTART_SETTING_KEY, enable);
      await store.save();
      return true;
    } catch (failure) {
      console.error('[SettingsView] autostart change failed:', failure);
      setError(failureText(failure));
      return false;
    } finally {
      setChanging(false);
    }
  }, []);

  return { loading, enabled, error, changing, change };
}
