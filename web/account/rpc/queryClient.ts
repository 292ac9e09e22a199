// The query cache of one application run and its defaults.

import { QueryClient } from '@tanstack/react-query';
import { isServiceNotConfigured } from './serviceAvailability';

export const QUERY_DEFAULTS = {
  staleTime: 30_000,
  retry: 1,
  retryDelay: 1_000,
} as const;

/**
 * Whether a failed query is tried again: up to `limit` times, and never when no service is configured
 * (the caller's local behaviour then applies at once rather than after the retry delay).
 */
export function shouldRetry(limit: number | false | undefined, failureCount: number, error: unknown): boolean {
  if (isServiceNotConfigured(error)) return false;
  return failureCount < (limit === false ? 0 : (limit ?? QUERY_DEFAULTS.retry));
}

export function createQueryClient(): QueryClient {
  return new QueryClient({
    defaultOptions: {
      queries: {
        staleTime: QUERY_DEFAULTS.staleTime,
        retry: (failureCount, error) => shouldRetry(QUERY_DEFAULTS.retry, failureCount, error),
        retryDelay: QUERY_DEFAULTS.retryDelay,
        refetchOnWindowFocus: true,
        refetchOnReconnect: true,
      },
      mutations: { retry: false },
    },
  });
}
