/**
 * Route patterns: static segments, `:name` parameters and a final `*` that takes the rest. A pattern matches a
 * whole path (trailing slashes and letter case aside, as react-router does); among the routes that match, the most
 * specific wins, ranked the way react-router ranks them: each static segment weighs 11, each parameter 4, the
 * splat -1, and a route for its parent's own path (`index`, `''`, `/`) 0. Equal weights go to the route declared
 * first.
 */
import { pathSegments } from './path';

const STATIC_WEIGHT = 11;
const PARAM_WEIGHT = 4;
const SPLAT_WEIGHT = -1;

export type Params = Readonly<Record<string, string | undefined>>;

export interface RouteMatch {
  params: Params;
  /** How many segments of the path the pattern took before its splat (all of them without one). */
  consumed: number;
}

function decodeSegment(segment: string): string {
  try {
    return decodeURIComponent(segment);
  } catch {
    // A malformed escape (`%E0%A4`) is kept as it was typed rather than breaking the page.
    return segment;
  }
}

/** Matches `segments` (already split, relative to the parent route) against `pattern`, or null. */
export function matchPattern(pattern: string, segments: readonly string[]): RouteMatch | null {
  const parts = pathSegments(pattern);
  const params: Record<string, string> = {};
  for (let index = 0; index < parts.length; index += 1) {
    const part = parts[index];
    if (part === '*' && index === parts.length - 1) {
      params['*'] = segments.slice(index).map(decodeSegment).join('/');
      return { params, consumed: index };
    }
    if (index >= segments.length) return null;
    const value = decodeSegment(segments[index]);
    if (part.startsWith(':')) params[part.slice(1)] = value;
    else if (part.toLowerCase() !== value.toLowerCase()) return null;
  }
  return parts.length === segments.length ? { params, consumed: parts.length } : null;
}

/** How specific a pattern is; the larger, the earlier it is tried. */
export function patternWeight(pattern: string): number {
  return pathSegments(pattern).reduce(
    (total, part, index, parts) =>
      total + (part === '*' && index === parts.length - 1 ? SPLAT_WEIGHT : part.startsWith(':') ? PARAM_WEIGHT : STATIC_WEIGHT),
    0,
  );
}

/** The most specific of `patterns` that matches, with its position in the list, or null. */
export function pickRoute(patterns: readonly string[], segments: readonly string[]): (RouteMatch & { index: number }) | null {
  let best: (RouteMatch & { index: number }) | null = null;
  let bestWeight = -Infinity;
  for (const [index, pattern] of patterns.entries()) {
    const weight = patternWeight(pattern);
    if (weight <= bestWeight) continue;
    const match = matchPattern(pattern, segments);
    if (match) {
      best = { ...match, index };
      bestWeight = weight;
    }
  }
  return best;
}
