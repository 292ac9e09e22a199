// Runs one query of the hosted service through the run's query cache and hands its state to the
// component that rendered it. Its own module: the query library comes with it (see useLazyServiceQuery).

import { useEffect } from 'react';
import type { ProcedureOutput, QueryPath } from './rpcContract';
import type { ServiceQueryState } from './useLazyServiceQuery';
import { useRpcQuery } from './useRpc';

export interface ServiceQueryReporterProps<P extends QueryPath> {
  path: P;
  onChange: (state: ServiceQueryState<ProcedureOutput<P>>) => void;
}

export default function ServiceQueryReporter<P extends QueryPath>({ path, onChange }: ServiceQueryReporterProps<P>) {
  const { data, isLoading, refetch } = useRpcQuery(path);
  useEffect(() => onChange({ data, isLoading, refetch }), [data, isLoading, refetch, onChange]);
  return null;
}
