/** The e-mail as the service expects it: surrounding spaces removed, lower case. */
export function normaliseEmail(typed: string): string {
  return typed.trim().toLowerCase();
}
