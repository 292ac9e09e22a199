// The router roots: they hold a history and give its location to everything below, one render per navigation.
import { startTransition, useLayoutEffect, useState, type ReactNode } from 'react';
import { HistoryContext, LocationContext } from './context';
import { createBrowserHistory, createMemoryHistory, type RouterHistory } from './history';

export function Router({ history, children }: { history: RouterHistory; children?: ReactNode }) {
  const [location, setLocation] = useState(history.location);
  useLayoutEffect(() => {
    // A transition, as react-router does: a view still loading leaves the current one on screen meanwhile.
    const follow = () => startTransition(() => setLocation(history.location));
    const stop = history.listen(follow);
    // A navigation made before this subscription (by a child's layout effect) is not missed.
    if (history.location !== location) follow();
    return stop;
    // Only a new history subscribes again; the location is read at that moment on purpose.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [history]);
  return (
    <HistoryContext.Provider value={history}>
      <LocationContext.Provider value={location}>{children}</LocationContext.Provider>
    </HistoryContext.Provider>
  );
}

/** The application's router: the window's address and its back and forward buttons. */
export function BrowserRouter({ children }: { children?: ReactNode }) {
  const [history] = useState(() => createBrowserHistory());
  return <Router history={history}>{children}</Router>;
}

/** A router whose entries live in memory, for tests and pages mounted on their own. */
export function MemoryRouter({
  initialEntries,
  initialIndex,
  children,
}: {
  initialEntries?: readonly string[];
  initialIndex?: number;
  children?: ReactNode;
}) {
  const [history] = useState(() => createMemoryHistory(initialEntries, initialIndex));
  return <Router history={history}>{children}</Router>;
}
