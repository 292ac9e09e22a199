/**
 * Once a PIN exists, the locked employee screen is left only by unlocking it: the screen raises this
 * guard while its pad is shown, and the shell's navigation shortcuts hold still meanwhile.
 */
export const EMPLOYEE_PATH = '/employee';

let padGuarding = false;

export function setEmployeeExitGuard(on: boolean): void {
  padGuarding = on;
}

/** Whether leaving `pathname` needs the PIN right now. */
export function isExitGuarded(pathname: string): boolean {
  return padGuarding && pathname === EMPLOYEE_PATH;
}
