/**
 * What the home page's search bar matches with (the fuzzy matching library and the result groups),
 * fetched when the bar is first used rather than with the home page.
 */
import { useEffect, useState } from 'react';

type Engine = typeof import('./inlineMatching');

let loaded: Engine | null = null;
let loading: Promise<Engine> | null = null;

export function loadInlineSearchEngine(): Promise<Engine> {
  loading ??= import('./inlineMatching').then(
    (engine) => (loaded = engine),
    (error: unknown) => {
      // The next use of the bar tries again.
      loading = null;
      throw error;
    },
  );
  return loading;
}

/** The engine once it is there; asks for it as soon as `wanted` (the bar is open or has a query). */
export function useInlineSearchEngine(wanted: boolean): Engine | null {
  const [engine, setEngine] = useState(loaded);
  useEffect(() => {
    if (!wanted || engine) return;
    let current = true;
    loadInlineSearchEngine().then(
      (arrived) => {
        if (current) setEngine(arrived);
      },
      (error: unknown) => console.error('[InlineSearchBar] the search could not be loaded', error),
    );
    return () => {
      current = false;
    };
  }, [wanted, engine]);
  return engine;
}
