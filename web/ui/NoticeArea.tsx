import { useEffect } from 'react';
import { Toaster } from 'sonner';
import { NOTICE_AREA, NOTICES } from '../core/notices/notices';
import { onUnsavedChanges } from '../core/storage/storage';

/**
 * The one notice area of the application; mount it once, near the root. It also tells the user, once,
 * when this computer cannot keep their changes (full or unusable local storage).
 */
export function NoticeArea({ theme = 'system' }: { theme?: 'light' | 'dark' | 'system' }) {
  useEffect(() => onUnsavedChanges(NOTICES.storageUnavailable), []);
  return <Toaster {...NOTICE_AREA} toastOptions={{ ...NOTICE_AREA.toastOptions }} theme={theme} />;
}
