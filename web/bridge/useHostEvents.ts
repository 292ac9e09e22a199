import { isDesktopHost } from './detect';
import { HOST_EVENTS, WINDOW_EVENTS } from './hostCalls';
import { hostListen } from './ipc';
import { useSubscriptions } from './useSubscriptions';

/** Inside the host: turns the host's playback and start-up events into window events for the player. */
export function useHostEvents(): void {
  useSubscriptions(() => {
    if (!isDesktopHost()) return [];
    return [
      hostListen(HOST_EVENTS.trayPlayPause, () => {
        window.dispatchEvent(new Event(WINDOW_EVENTS.trayTogglePlayback));
      }),
      hostListen(HOST_EVENTS.autoresumeOnBoot, () => {
        console.info('[HostBridge] at-login start: the player may resume playback');
        window.dispatchEvent(new Event(WINDOW_EVENTS.autoresumeBoot));
      }),
      hostListen(HOST_EVENTS.crashLoopDetected, () => {
        console.error('[HostBridge] crash loop detected: start at login was disabled');
      }),
    ];
  });
}
