/**
 * The lock state of one opening of the employee screen: locked at first, the keypad's entry and mode,
 * the error line, and whether the pad is blocked after too many failures. Closing the screen forgets
 * everything but what the lock stores (the digest, the failures, the block's end).
 */
import { useCallback, useEffect, useRef, useState } from 'react';
import { hasPin, LOCK_TEXTS, setPin, storedCooldownEnd, verifyPin } from './pinLock';
import { clearEntry, initialPad, removeLastDigit, typeDigit, type PadState } from './pinPad';
import { browserTimers, type LockTimers } from './useInactivityLock';

export interface EmployeeLockOptions {
  now?: () => number;
  timers?: LockTimers;
}

export interface EmployeeLock {
  unlocked: boolean;
  error: string | null;
  pad: PadState;
  /** The pad's keys are disabled until the block ends. */
  blocked: boolean;
  pressDigit: (digit: string) => void;
  removeLastDigit: () => void;
  clearEntry: () => void;
  /** Enter on a partial entry: the fourth digit submits by itself, so say what is missing. */
  submitPartial: () => void;
  /** Back to the pad, asking for the PIN. */
  lock: () => void;
}

const systemNow = () => Date.now();

export function useEmployeeLock({ now = systemNow, timers = browserTimers }: EmployeeLockOptions = {}): EmployeeLock {
  const [unlocked, setUnlocked] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [pad, setPadState] = useState<PadState>(() => initialPad(hasPin()));
  const [cooldownUntil, setCooldownUntil] = useState(() => storedCooldownEnd(now()));
  const [blocked, setBlocked] = useState(() => now() < cooldownUntil);
  const padRef = useRef(pad);
  const mounted = useRef(true);

  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  // The keys come back by themselves when the block ends.
  useEffect(() => {
    if (!blocked) return;
    const handle = timers.setTimeout(() => setBlocked(false), Math.max(0, cooldownUntil - now()));
    return () => timers.clearTimeout(handle);
  }, [blocked, cooldownUntil, now, timers]);

  const setPad = useCallback((next: PadState) => {
    padRef.current = next;
    setPadState(next);
  }, []);

  const pressDigit = useCallback(
    (digit: string) => {
      const { state, submit } = typeDigit(padRef.current, digit);
      if (state === padRef.current) return;
      setPad(state);
      // The reminder about a partial entry goes once a digit is added; the lock's own answers stay.
      setError((current) => (current === LOCK_TEXTS.notFourDigits ? null : current));
      if (submit?.kind === 'set') {
        void setPin(submit.pin).then((answer) => {
          if (!mounted.current) return;
          setError(answer.ok ? null : answer.error);
          if (answer.ok) {
            setCooldownUntil(0);
            setBlocked(false);
          }
        });
      } else if (submit?.kind === 'verify') {
        void verifyPin(submit.pin, now()).then((answer) => {
          if (!mounted.current) return;
          if (answer.ok) {
            setError(null);
            setUnlocked(true);
            return;
          }
          setError(answer.error);
          setCooldownUntil(answer.cooldownUntil);
          setBlocked(now() < answer.cooldownUntil);
        });
      }
    },
    [now, setPad],
  );

  const lock = useCallback(() => {
    setUnlocked(false);
    setError(null);
    setPad({ entry: '', mode: 'verify', first: '' });
  }, [setPad]);

  return {
    unlocked,
    error,
    pad,
    blocked,
    pressDigit,
    removeLastDigit: useCallback(() => setPad(removeLastDigit(padRef.current)), [setPad]),
    clearEntry: useCallback(() => setPad(clearEntry(padRef.current)), [setPad]),
    submitPartial: useCallback(() => {
      if (padRef.current.entry.length > 0) setError(LOCK_TEXTS.notFourDigits);
    }, []),
    lock,
  };
}
