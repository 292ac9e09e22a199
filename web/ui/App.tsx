import { ErrorBoundary } from './ErrorBoundary';
import { NoticeArea } from './NoticeArea';
import { WelcomePage } from './WelcomePage';
import { SettingsProvider, useSettingsContext } from '../core/settings/SettingsProvider';
import './styles.css';

function ThemedNoticeArea() {
  const { settings } = useSettingsContext();
  return <NoticeArea theme={settings.theme === 'auto' ? 'system' : settings.theme} />;
}

/** The root: error boundary outermost, then the settings, the page and the notice area. */
export function App() {
  return (
    <ErrorBoundary>
      <SettingsProvider>
        <WelcomePage />
        <ThemedNoticeArea />
      </SettingsProvider>
    </ErrorBoundary>
  );
}
