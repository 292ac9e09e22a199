/**
 * The support widget as the first screen carries it: only its trigger. The widget itself (drawer, help
 * centre, conversations, assistant client) is fetched at the first click and opens at once.
 */
import { lazy, Suspense, useState } from 'react';
import { SupportTrigger } from './SupportTrigger';

const SAVChatWidget = lazy(() => import('./SAVChatWidget'));

export function SupportWidgetLauncher() {
  const [requested, setRequested] = useState(false);
  const trigger = <SupportTrigger onOpen={() => setRequested(true)} />;
  if (!requested) return trigger;
  return (
    <Suspense fallback={trigger}>
      <SAVChatWidget initiallyOpen />
    </Suspense>
  );
}
