import { useRef } from 'react';

import { isDesktopHost } from './detect';
import { FIRST_ENABLE_NOTICE_DURATION_MS, firstEnableNotice, pageLanguage, type FirstEnableNotice } from './firstEnableNotice';
import { HOST_EVENTS } from './hostCalls';
import { hostListen } from './ipc';
import { useSubscriptions } from './useSubscriptions';

/** The first-enable notice as the page shows it: text and action in the page's language, and for how long. */
export interface FirstEnableAnnouncement extends FirstEnableNotice {
  durationMs: number;
}

/** Shows the announcement; the application's notice area does it (the bridge draws nothing). */
export type AnnounceFirstEnable = (announcement: FirstEnableAnnouncement) => void;

export function firstEnableAnnouncement(): FirstEnableAnnouncement {
  return { ...firstEnableNotice(pageLanguage()), durationMs: FIRST_ENABLE_NOTICE_DURATION_MS };
}

/** Inside the host: hands the first-enable notice to `announce` each time the host asks for it. */
export function useFirstEnableToast(announce: AnnounceFirstEnable): void {
  const announceRef = useRef(announce);
  announceRef.current = announce;
  useSubscriptions(() =>
    isDesktopHost() ? [hostListen(HOST_EVENTS.firstEnableToast, () => announceRef.current(firstEnableAnnouncement()))] : [],
  );
}
