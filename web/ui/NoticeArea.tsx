import { Toaster } from 'sonner';
import { NOTICE_AREA } from '../core/notices/notices';

/** The one notice area of the application; mount it once, near the root. */
export function NoticeArea({ theme = 'system' }: { theme?: 'light' | 'dark' | 'system' }) {
  return <Toaster {...NOTICE_AREA} toastOptions={{ ...NOTICE_AREA.toastOptions }} theme={theme} />;
}
