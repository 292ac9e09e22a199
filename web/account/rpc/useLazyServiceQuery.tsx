// A query of the hosted service for the providers of the first screen. The query library is fetched
// only when the query is enabled (a build without a service never fetches it): until it is there the
// answer is awaited, and the caller renders the returned element anywhere beside its children, so that
// nothing it wraps waits for that code.

import { lazy, Suspense, useCallback, useState, type ReactNode } from 'react';
import type { ProcedureOutput, QueryPath } from './rpcContract';

export interface ServiceQueryState<T> {
  /** The answer, or undefined before it (or when the query is not enabled). */
  data: T | undefined;
  /** The first answer is awaited. */
  isLoading: boolean;
  refetch: () => Promise<unknown>;
}

const ServiceQueryReporter = lazy(() => import('./ServiceQueryReporter'));

/** Before the query's code is there, asking again waits for nothing. */
const refetchNothing = () => Promise.resolve();

/** The query's state, and the element that runs it (null while it is not enabled). */
export function useLazyServiceQuery<P extends QueryPath>(path: P, enabled: boolean): [ServiceQueryState<ProcedureOutput<P>>, ReactNode] {
  const [reported, setReported] = useState<ServiceQueryState<ProcedureOutput<P>> | null>(null);
  const onChange = useCallback((state: ServiceQueryState<ProcedureOutput<P>>) => setReported(state), []);
  if (!enabled) return [{ data: undefined, isLoading: false, refetch: refetchNothing }, null];
  const state = reported ?? { data: undefined, isLoading: true, refetch: refetchNothing };
  const runner = (
    <Suspense fallback={null}>
      <ServiceQueryReporter path={path} onChange={onChange} />
    </Suspense>
  );
  return [state, runner];
}
