/**
 * `<Routes>` renders the element of the most specific `<Route>` among its children that matches the address.
 * Under a route ending in `/*`, a nested `<Routes>` matches what is left of the address, with paths relative
 * to that route; its matches add their parameters to the enclosing ones. `<Navigate>` moves on once mounted.
 */
import { Children, Fragment, isValidElement, useContext, useEffect, useMemo, type ReactNode } from 'react';
import { RouteContext, useRouterLocation, type RouteState } from './context';
import { useNavigate } from './hooks';
import { pickRoute } from './matchRoute';
import { pathSegments } from './path';

export interface RouteProps {
  /** Relative to the enclosing route; a leading `/` changes nothing. */
  path?: string;
  /** The route for the enclosing route's own path. */
  index?: boolean;
  element?: ReactNode;
}

/** A row of the table of its `<Routes>`, which reads its props; it never renders itself. */
export function Route(_props: RouteProps): ReactNode {
  throw new Error('Route must be inside Routes');
}

function collectRoutes(children: ReactNode, into: RouteProps[] = []): RouteProps[] {
  Children.forEach(children, (child) => {
    if (!isValidElement(child)) return;
    if (child.type === Fragment) collectRoutes((child.props as { children?: ReactNode }).children, into);
    else if (child.type === Route) into.push(child.props as RouteProps);
    else throw new Error('Routes accepts only Route elements (or fragments of them)');
  });
  return into;
}

export function Routes({ children }: { children?: ReactNode }) {
  const { pathname } = useRouterLocation('Routes');
  const parent = useContext(RouteContext);
  const routes = collectRoutes(children);
  const segments = pathSegments(pathname);
  const parentDepth = pathSegments(parent.base).length;
  const match = pickRoute(
    routes.map((route) => (route.index ? '' : (route.path ?? ''))),
    segments.slice(parentDepth),
  );

  const base = match ? `/${segments.slice(0, parentDepth + match.consumed).join('/')}` : parent.base;
  const paramsKey = match ? JSON.stringify(match.params) : '';
  const state = useMemo<RouteState>(
    () => ({ params: paramsKey ? { ...parent.params, ...(JSON.parse(paramsKey) as RouteState['params']) } : parent.params, base }),
    [parent.params, paramsKey, base],
  );
  if (!match) return null;
  return <RouteContext.Provider value={state}>{routes[match.index].element}</RouteContext.Provider>;
}

export function Navigate({ to, replace = false }: { to: string; replace?: boolean }) {
  const navigate = useNavigate();
  useEffect(() => {
    navigate(to, { replace });
  }, [navigate, to, replace]);
  return null;
}
