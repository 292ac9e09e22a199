import { describe, expect, it } from 'vitest';
import type { AuthUser } from '../auth/hostedClient';
import { fieldAccess } from './fieldAccess';

const admins = ['terrain@calmeria.fr'];

describe('fieldAccess', () => {
  it.each<[string, { loading?: boolean; user: AuthUser | null; serviceConfigured?: boolean }, string]>([
    ['while the session loads', { loading: true, user: null }, 'loading'],
    ['nobody signed in', { user: null }, 'sign-in'],
    ['a shop user', { user: { id: 'u1', email: 'boutique@example.fr', app_metadata: { role: 'owner' } } }, 'not-field-user'],
    ['an administrator by role', { user: { id: 'u2', email: 'a@example.fr', app_metadata: { role: 'admin' } } }, 'granted'],
    ['an administrator by flag', { user: { id: 'u3', isAdmin: true } }, 'granted'],
    ['a listed field address, in any case', { user: { id: 'u4', email: ' Terrain@Calmeria.FR ' } }, 'granted'],
    ['the guest of the bypass', { user: { id: 'guest-mode', email: 'invite@calmeria.local', isGuest: true } }, 'granted'],
    ['the guest, in a build without a service', { user: { id: 'guest-mode', isGuest: true }, serviceConfigured: false }, 'no-service'],
    [
      'a shop user, in a build without a service',
      { user: { id: 'u1', email: 'b@example.fr' }, serviceConfigured: false },
      'not-field-user',
    ],
  ])('%s', (_case, input, expected) => {
    expect(
      fieldAccess({
        loading: input.loading ?? false,
        user: input.user,
        serviceConfigured: input.serviceConfigured ?? true,
        fieldAdminEmails: admins,
      }),
    ).toBe(expected);
  });
});
