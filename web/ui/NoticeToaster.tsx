import { Toaster } from 'sonner';
import { NOTICE_AREA } from '../core/notices/notices';

export type NoticeTheme = 'light' | 'dark' | 'system';

/** The notice library's display, set up as the notice area. */
export function NoticeToaster({ theme }: { theme: NoticeTheme }) {
  return <Toaster {...NOTICE_AREA} toastOptions={{ ...NOTICE_AREA.toastOptions }} theme={theme} />;
}

export default NoticeToaster;
