// The router's hooks, named and shaped as react-router's for what this application uses of them.
import { useCallback, useContext, useMemo } from 'react';
import { RouteContext, useRouterHistory, useRouterLocation } from './context';
import type { RouterLocation } from './history';
import type { Params } from './matchRoute';
import { createPath, resolveTo } from './path';

export interface NavigateOptions {
  /** Replaces the current entry instead of adding one. */
  replace?: boolean;
}

export interface NavigateFunction {
  (to: string, options?: NavigateOptions): void;
  /** Moves through the history: `-1` is back. */
  (delta: number): void;
}

export function useLocation(): RouterLocation {
  return useRouterLocation('useLocation');
}

export function useParams(): Params {
  return useContext(RouteContext).params;
}

/** The address `to` leads to from the calling route; resolved again at each navigation, never stale. */
export function useNavigate(): NavigateFunction {
  const history = useRouterHistory('useNavigate');
  const { base } = useContext(RouteContext);
  // The same function for the life of the route: effects list it among their dependencies.
  return useCallback(
    (to: string | number, options?: NavigateOptions) => {
      if (typeof to === 'number') {
        history.go(to);
        return;
      }
      const address = createPath(resolveTo(to, base, history.location.pathname));
      if (options?.replace) history.replace(address);
      else history.push(address);
    },
    [history, base],
  ) as NavigateFunction;
}

/** The address `to` stands for from the calling route, for an `href`. */
export function useHref(to: string): string {
  const { pathname } = useLocation();
  const { base } = useContext(RouteContext);
  return createPath(resolveTo(to, base, pathname));
}

export type SearchParamsInit = ConstructorParameters<typeof URLSearchParams>[0];
export type SetSearchParams = (
  next: SearchParamsInit | ((current: URLSearchParams) => SearchParamsInit),
  options?: NavigateOptions,
) => void;

/**
 * The query of the current address, and a setter that navigates to the same page with another query (the
 * fragment is dropped). A function given to the setter receives the query as it is at that moment.
 */
export function useSearchParams(): [URLSearchParams, SetSearchParams] {
  const { search } = useRouterLocation('useSearchParams');
  const history = useRouterHistory('useSearchParams');
  const navigate = useNavigate();
  const params = useMemo(() => new URLSearchParams(search), [search]);
  const setParams = useCallback<SetSearchParams>(
    (next, options) => {
      const value = typeof next === 'function' ? next(new URLSearchParams(history.location.search)) : next;
      navigate(`?${new URLSearchParams(value).toString()}`, options);
    },
    [history, navigate],
  );
  return [params, setParams];
}
