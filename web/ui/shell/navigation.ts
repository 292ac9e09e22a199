// Which navigation entry is active for the current address.

/** `/` is active on `/` only; any other path is active wherever the current path starts with it. */
export function isNavActive(itemPath: string, currentPath: string): boolean {
  if (itemPath === '/') return currentPath === '/';
  return currentPath.startsWith(itemPath);
}

/** Paths of the sign-in pages, where the player bar, overlays and the support widget stay out of sight. */
export function isAuthPath(path: string): boolean {
  return path.startsWith('/login') || path.startsWith('/auth/');
}
