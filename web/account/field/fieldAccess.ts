// Who may open field mode, and what the route shows otherwise.

import type { AuthUser } from '../auth/hostedClient';

/** Administrators, the configured field staff and the guest of authentication bypass. */
export function isFieldUser(user: AuthUser, fieldAdminEmails: readonly string[]): boolean {
  if (user.isGuest === true) return true;
  if (user.app_metadata?.role === 'admin' || user.isAdmin === true) return true;
  const email = typeof user.email === 'string' ? user.email.trim().toLowerCase() : '';
  return email !== '' && fieldAdminEmails.includes(email);
}

export type FieldAccess = 'loading' | 'sign-in' | 'not-field-user' | 'no-service' | 'granted';

export function fieldAccess(input: {
  loading: boolean;
  user: AuthUser | null;
  serviceConfigured: boolean;
  fieldAdminEmails: readonly string[];
}): FieldAccess {
  if (input.loading) return 'loading';
  if (!input.user) return 'sign-in';
  if (!isFieldUser(input.user, input.fieldAdminEmails)) return 'not-field-user';
  // Every list and action of field mode is a service record: without a service there is nothing to show.
  return input.serviceConfigured ? 'granted' : 'no-service';
}
