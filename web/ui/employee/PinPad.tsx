/**
 * The PIN pad, centred on the whole window: the heading of its mode, four dots, the error, and the keypad
 * (pointer, touch, or the keyboard's digits, Backspace and Enter; Enter and Space on a focused key press it).
 */
import { useEffect } from 'react';
import { ArrowLeft, Delete, Lock, RotateCcw } from 'lucide-react';
import { isTextEntry } from '../shell/GlobalShortcuts';
import { PIN_LENGTH } from './pinLock';
import { PAD_TEXTS, type PadState } from './pinPad';

const DIGIT_KEYS = ['1', '2', '3', '4', '5', '6', '7', '8', '9'];

export interface PinPadProps {
  pad: PadState;
  error: string | null;
  blocked: boolean;
  /** Absent when the screen must not be left without the PIN. */
  onBack?: () => void;
  onDigit: (digit: string) => void;
  onRemoveLast: () => void;
  onClear: () => void;
  onSubmitPartial: () => void;
}

/** The keyboard's digits, Backspace and Enter, wherever the focus is but in a text field. */
function usePadKeyboard({
  onDigit,
  onRemoveLast,
  onSubmitPartial,
}: Pick<PinPadProps, 'onDigit' | 'onRemoveLast' | 'onSubmitPartial'>): void {
  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.ctrlKey || event.metaKey || event.altKey || event.defaultPrevented) return;
      if (isTextEntry(document.activeElement)) return;
      if (/^[0-9]$/.test(event.key)) {
        event.preventDefault();
        onDigit(event.key);
      } else if (event.key === 'Backspace') {
        event.preventDefault();
        onRemoveLast();
      } else if (event.key === 'Enter' && !(document.activeElement instanceof HTMLButtonElement)) {
        // On a focused key, Enter presses that key.
        event.preventDefault();
        onSubmitPartial();
      }
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, [onDigit, onRemoveLast, onSubmitPartial]);
}

export function PinPad({ pad, error, blocked, onBack, onDigit, onRemoveLast, onClear, onSubmitPartial }: PinPadProps) {
  usePadKeyboard({ onDigit, onRemoveLast, onSubmitPartial });
  const texts = PAD_TEXTS[pad.mode];
  const typed = pad.entry.length;
  return (
    <div className="employee employee--pad" data-mode={pad.mode}>
      {onBack ? (
        <button type="button" className="employee-pad__back" aria-label="Retour à l'accueil" onClick={onBack}>
          <ArrowLeft size={18} aria-hidden="true" />
          <span>Retour</span>
        </button>
      ) : null}
      <div className="employee-pad">
        <span className="employee-pad__lock" aria-hidden="true">
          <Lock size={28} />
        </span>
        <h1 className="employee-pad__heading">{texts.heading}</h1>
        <p className="employee-pad__hint">{texts.hint}</p>
        <div className="employee-pad__dots" role="status" aria-live="polite" data-testid="pin-dots">
          {Array.from({ length: PIN_LENGTH }, (_, index) => (
            <span key={index} className={index < typed ? 'employee-pad__dot filled' : 'employee-pad__dot'} aria-hidden="true" />
          ))}
          <span className="visually-hidden">{`${typed} chiffre${typed > 1 ? 's' : ''} sur ${PIN_LENGTH}`}</span>
        </div>
        {error ? (
          <p className="employee-pad__error" role="alert">
            {error}
          </p>
        ) : null}
        <div className="employee-pad__keys">
          {DIGIT_KEYS.map((digit) => (
            <button key={digit} type="button" className="employee-pad__key" disabled={blocked} onClick={() => onDigit(digit)}>
              {digit}
            </button>
          ))}
          <button
            type="button"
            className="employee-pad__key employee-pad__key--action"
            aria-label="Effacer"
            disabled={blocked}
            onClick={onClear}
          >
            <RotateCcw size={22} aria-hidden="true" />
          </button>
          <button type="button" className="employee-pad__key" disabled={blocked} onClick={() => onDigit('0')}>
            0
          </button>
          <button
            type="button"
            className="employee-pad__key employee-pad__key--action"
            aria-label="Supprimer le dernier chiffre"
            disabled={blocked || typed === 0}
            onClick={onRemoveLast}
          >
            <Delete size={22} aria-hidden="true" />
          </button>
        </div>
      </div>
    </div>
  );
}
