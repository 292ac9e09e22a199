// What the router hands down: the history (never changes), the current location (changes once per navigation)
// and, from each matched route, its parameters and the path it stands for.
import { createContext, useContext } from 'react';
import type { RouterHistory, RouterLocation } from './history';
import type { Params } from './matchRoute';

export const HistoryContext = createContext<RouterHistory | null>(null);
export const LocationContext = createContext<RouterLocation | null>(null);

export interface RouteState {
  params: Params;
  /** The part of the address the enclosing routes matched (`/` at the top); relative paths start from it. */
  base: string;
}
export const RouteContext = createContext<RouteState>({ params: {}, base: '/' });

const OUTSIDE = (name: string) => `${name} must be inside BrowserRouter or MemoryRouter`;

export function useRouterHistory(name: string): RouterHistory {
  const history = useContext(HistoryContext);
  if (!history) throw new Error(OUTSIDE(name));
  return history;
}

export function useRouterLocation(name: string): RouterLocation {
  const location = useContext(LocationContext);
  if (!location) throw new Error(OUTSIDE(name));
  return location;
}
