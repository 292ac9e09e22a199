import { NOTICES } from '../core/notices/notices';

import { isDesktopHost } from './detect';
import { FIRST_ENABLE_NOTICE_DURATION_MS, firstEnableNotice, pageLanguage } from './firstEnableNotice';
import { HOST_EVENTS } from './hostCalls';
import { hostListen } from './ipc';
import { useSubscriptions } from './useSubscriptions';

/** Shows the information notice that start at login was switched on. */
export function showFirstEnableNotice(): void {
  const notice = firstEnableNotice(pageLanguage());
  NOTICES.info(notice.text, {
    duration: FIRST_ENABLE_NOTICE_DURATION_MS,
    action: { label: notice.actionLabel, onClick: () => {} },
  });
}

/** Inside the host: shows the first-enable notice each time the host announces it. */
export function useFirstEnableToast(): void {
  useSubscriptions(() => (isDesktopHost() ? [hostListen(HOST_EVENTS.firstEnableToast, showFirstEnableNotice)] : []));
}
