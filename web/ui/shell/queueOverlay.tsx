// The queue drawer as an overlay of the shell: its own module, fetched on the drawer's first opening, with
// nothing shown while it loads.
import { lazy, Suspense } from 'react';

const QueueDrawer = lazy(() => import('../queue/QueueDrawer'));

export function QueueDrawerOverlay() {
  return (
    <Suspense fallback={null}>
      <QueueDrawer />
    </Suspense>
  );
}
