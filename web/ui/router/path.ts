/** The parts of an address the router keeps apart, and how a link's target becomes a whole address. */
export interface Path {
  pathname: string;
  /** `''` or `?…` */
  search: string;
  /** `''` or `#…` */
  hash: string;
}

/** Splits `/a/b?x=1#top` into its path, query and fragment; a bare `?` or `#` counts as none. */
export function parsePath(address: string): Path {
  let rest = address;
  let hash = '';
  let search = '';
  const hashAt = rest.indexOf('#');
  if (hashAt >= 0) {
    hash = rest.slice(hashAt);
    rest = rest.slice(0, hashAt);
  }
  const searchAt = rest.indexOf('?');
  if (searchAt >= 0) {
    search = rest.slice(searchAt);
    rest = rest.slice(0, searchAt);
  }
  return { pathname: rest, search: search === '?' ? '' : search, hash: hash === '#' ? '' : hash };
}

export function createPath({ pathname, search, hash }: Path): string {
  return pathname + search + hash;
}

/** The non-empty segments of a path: `/library//favorites/` gives `library`, `favorites`. */
export function pathSegments(pathname: string): string[] {
  return pathname.split('/').filter((segment) => segment !== '');
}

/**
 * Where a link or a navigation leads. An absolute target is taken as it is; a target that is only a query or a
 * fragment (or empty) stays on the current page; any other target is relative to the route that renders it
 * (`routeBase`), with `..` going up a segment.
 */
export function resolveTo(to: string, routeBase: string, currentPathname: string): Path {
  if (to.startsWith('/')) return parsePath(to);
  const target = parsePath(to);
  if (target.pathname === '') return { ...target, pathname: currentPathname };
  const base = routeBase.endsWith('/') ? routeBase : `${routeBase}/`;
  const resolved = new URL(target.pathname, `http://router.invalid${base}`).pathname;
  return { ...target, pathname: resolved.length > 1 && resolved.endsWith('/') ? resolved.slice(0, -1) : resolved };
}
