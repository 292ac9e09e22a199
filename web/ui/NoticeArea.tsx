import { lazy, Suspense, useEffect, useSyncExternalStore } from 'react';
import { isNoticeAreaWanted, onNoticeAreaWanted } from '../core/notices/noticeDelivery';
import { NOTICES } from '../core/notices/notices';
import { onUnsavedChanges } from '../core/storage/storage';
import type { NoticeTheme } from './NoticeToaster';

/** The display of the notices, fetched with the first notice of the page. */
const NoticeToaster = lazy(() => import('./NoticeToaster'));

/**
 * The one notice area of the application; mount it once, near the root. Its display arrives with the
 * first notice (notices raised before are shown then). It also tells the user, once, when this computer
 * cannot keep their changes (full or unusable local storage).
 */
export function NoticeArea({ theme = 'system' }: { theme?: NoticeTheme }) {
  useEffect(() => onUnsavedChanges(NOTICES.storageUnavailable), []);
  const wanted = useSyncExternalStore(onNoticeAreaWanted, isNoticeAreaWanted);
  if (!wanted) return null;
  return (
    <Suspense fallback={null}>
      <NoticeToaster theme={theme} />
    </Suspense>
  );
}
