import { matchPattern, pickRoute } from './matchRoute';
import { pathSegments, resolveTo } from './path';

const match = (pattern: string, path: string) => matchPattern(pattern, pathSegments(path));

describe('matchPattern', () => {
  it.each([
    ['/login', '/login', {}],
    ['/login', '/LOGIN/', {}],
    ['/auth/callback', '/auth/callback', {}],
    ['playlist/:id', '/playlist/chill-cafe', { id: 'chill-cafe' }],
    ['playlist/:id', '/playlist/Caf%C3%A9%20du%20coin', { id: 'Café du coin' }],
    ['playlist/:id', '/playlist/a%2Fb', { id: 'a/b' }],
    // A malformed escape is kept as typed, not thrown.
    ['playlist/:id', '/playlist/%E0%A4', { id: '%E0%A4' }],
    ['library/:tab', '/library/favorites', { tab: 'favorites' }],
    ['/*', '/', { '*': '' }],
    ['/*', '/playlist/x', { '*': 'playlist/x' }],
    ['*', '/nowhere/at/all', { '*': 'nowhere/at/all' }],
    ['', '/', {}],
    ['/', '/', {}],
  ])('%s matches %s with %j', (pattern, path, params) => {
    expect(match(pattern, path)?.params).toEqual(params);
  });

  it.each([
    ['/login', '/login/extra'],
    ['/login', '/'],
    ['playlist/:id', '/playlist'],
    ['playlist/:id', '/playlist/a/b'],
    ['library', '/library/favorites'],
    ['', '/explorer'],
    ['/auth/callback', '/auth'],
  ])('%s does not match %s', (pattern, path) => {
    expect(match(pattern, path)).toBeNull();
  });

  it('counts the segments taken before the splat', () => {
    expect(match('/*', '/playlist/x')?.consumed).toBe(0);
    expect(match('/app/*', '/app/playlist/x')?.consumed).toBe(1);
    expect(match('playlist/:id', '/playlist/x')?.consumed).toBe(2);
  });
});

describe('pickRoute', () => {
  // The shell's two tables: the top one, and the one under `/*` (an index route is the empty pattern).
  const TOP = ['/login', '/auth/callback', '/auth/welcome', '/field', '/kiosk', '/employee', '/*'];
  const NESTED = ['', 'explorer', 'playlists', 'playlist/:id', 'library', 'library/:tab', 'settings', '*'];
  const picked = (patterns: string[], path: string) => {
    const found = pickRoute(patterns, pathSegments(path));
    return found ? patterns[found.index] : null;
  };

  it.each([
    [TOP, '/login', '/login'],
    [TOP, '/employee', '/employee'],
    [TOP, '/', '/*'],
    [TOP, '/library/favorites', '/*'],
    [NESTED, '/', ''],
    [NESTED, '/explorer', 'explorer'],
    [NESTED, '/playlists', 'playlists'],
    [NESTED, '/playlist/ambiance', 'playlist/:id'],
    [NESTED, '/library', 'library'],
    [NESTED, '/library/history', 'library/:tab'],
    [NESTED, '/library/history/more', '*'],
    [NESTED, '/nowhere', '*'],
  ])('in %j, %s goes to %s', (patterns, path, expected) => {
    expect(picked(patterns, path)).toBe(expected);
  });

  it.each([
    // Declared in the least specific order: the ranking, not the order, decides.
    [['*', ':id', 'new'], '/new', 'new'],
    [['*', ':id', 'new'], '/other', ':id'],
    [['*', '/'], '/', '/'],
    [['/*', 'playlist/*', ':a/:b'], '/playlist/x', 'playlist/*'],
    [[':a/*', ':a'], '/x', ':a'],
    // Equal weight: the first declared wins.
    [[':a/b', 'a/:b'], '/a/b', ':a/b'],
  ])('%j picks %s for %s', (patterns, path, expected) => {
    expect(picked(patterns, path)).toBe(expected);
  });

  it('gives null when nothing matches', () => {
    expect(pickRoute(['/login', 'explorer'], pathSegments('/kiosk'))).toBeNull();
  });
});

describe('resolveTo', () => {
  it.each([
    ['/playlist/x?tab=1#top', '/library', '/library', { pathname: '/playlist/x', search: '?tab=1', hash: '#top' }],
    ['?q=jazz', '/', '/explorer', { pathname: '/explorer', search: '?q=jazz', hash: '' }],
    ['?', '/', '/explorer', { pathname: '/explorer', search: '', hash: '' }],
    ['#top', '/', '/library/favorites', { pathname: '/library/favorites', search: '', hash: '#top' }],
    ['favorites', '/library', '/library', { pathname: '/library/favorites', search: '', hash: '' }],
    ['../explorer?genre=jazz', '/library', '/library', { pathname: '/explorer', search: '?genre=jazz', hash: '' }],
    ['..', '/playlist/x', '/playlist/x', { pathname: '/playlist', search: '', hash: '' }],
  ])('%s from the route %s (at %s)', (to, base, current, expected) => {
    expect(resolveTo(to, base, current)).toEqual(expected);
  });
});
