// /auth/set-password and /auth/reset-password: choose a password (first one, or a new one).
import { useEffect, useRef, useState, type FormEvent } from 'react';
import { useNavigate } from '../router';
import { Eye, EyeOff } from 'lucide-react';
import { useAuth } from '../../account/auth/AuthProvider';
import { notify } from '../../core/notices/notices';
import { AuthPage, ErrorLine, Spinner, SuccessPanel } from './AuthCard';

export type RecoveryMode = 'set' | 'reset';

const TEXTS = {
  set: {
    heading: 'Créez votre mot de passe',
    subtitle: 'Définissez un mot de passe sécurisé pour accéder à votre espace Calmeria.',
    button: 'Définir mon mot de passe',
    success: 'Mot de passe défini !',
    successText: 'Votre compte est maintenant activé. Vous allez être redirigé.',
  },
  reset: {
    heading: 'Nouveau mot de passe',
    subtitle: 'Choisissez un nouveau mot de passe pour votre compte.',
    button: 'Réinitialiser mon mot de passe',
    success: 'Mot de passe réinitialisé !',
    successText: 'Votre mot de passe a été mis à jour. Vous allez être redirigé.',
  },
} as const;

export const MIN_PASSWORD_LENGTH = 8;
const REDIRECT_DELAY_MS = 2000;
const BYPASS_SUCCESS_DELAY_MS = 800;

/** The reason a new password cannot be sent, or null when it can. */
export function passwordProblem(password: string, confirmation: string): string | null {
  if (password.length < MIN_PASSWORD_LENGTH) return 'Le mot de passe doit contenir au moins 8 caractères.';
  if (password !== confirmation) return 'Les mots de passe ne correspondent pas.';
  return null;
}

function PasswordField(props: {
  id: string;
  label: string;
  value: string;
  onChange: (value: string) => void;
  placeholder: string;
  shownLabel: string;
  hiddenLabel: string;
  autoFocus?: boolean;
}) {
  const [shown, setShown] = useState(false);
  return (
    <>
      <label className="login-label" htmlFor={props.id}>
        {props.label}
      </label>
      <div className="login-password">
        <input
          id={props.id}
          className="login-input"
          type={shown ? 'text' : 'password'}
          required
          autoFocus={props.autoFocus}
          autoComplete="new-password"
          minLength={MIN_PASSWORD_LENGTH}
          placeholder={props.placeholder}
          value={props.value}
          onChange={(event) => props.onChange(event.target.value)}
        />
        <button
          type="button"
          className="login-password__toggle"
          tabIndex={-1}
          aria-label={shown ? props.hiddenLabel : props.shownLabel}
          onClick={() => setShown((value) => !value)}
        >
          {shown ? <EyeOff size={18} aria-hidden="true" /> : <Eye size={18} aria-hidden="true" />}
        </button>
      </div>
    </>
  );
}

export default function PasswordRecoveryView({ mode }: { mode: RecoveryMode }) {
  const { bypassAuth, updatePassword } = useAuth();
  const navigate = useNavigate();
  const texts = TEXTS[mode];
  const [password, setPassword] = useState('');
  const [confirmation, setConfirmation] = useState('');
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [done, setDone] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);

  useEffect(
    () => () => {
      if (timer.current) clearTimeout(timer.current);
    },
    [],
  );

  // As the guest there is no password to set: the panel shows by itself.
  useEffect(() => {
    if (!bypassAuth) return;
    const shown = setTimeout(() => setDone(true), BYPASS_SUCCESS_DELAY_MS);
    return () => clearTimeout(shown);
  }, [bypassAuth]);

  async function submit(event: FormEvent) {
    event.preventDefault();
    setError(null);
    const problem = passwordProblem(password, confirmation);
    if (problem) {
      setError(problem);
      return;
    }
    setBusy(true);
    const result = await updatePassword(password);
    setBusy(false);
    if (!('ok' in result)) {
      setError(result.error);
      notify('error', result.error);
      return;
    }
    setDone(true);
    notify('success', texts.success);
    timer.current = setTimeout(() => navigate('/', { replace: true }), REDIRECT_DELAY_MS);
  }

  if (done) {
    return (
      <AuthPage>
        <SuccessPanel title={texts.success}>
          <p className="login-text">{texts.successText}</p>
        </SuccessPanel>
      </AuthPage>
    );
  }

  const edit = (setter: (value: string) => void) => (value: string) => {
    setter(value);
    setError(null);
  };

  return (
    <AuthPage>
      <h1 className="login-title">{texts.heading}</h1>
      <p className="login-subtitle">{texts.subtitle}</p>
      <form className="login-form" onSubmit={(event) => void submit(event)} noValidate>
        <PasswordField
          id="recovery-password"
          label="Nouveau mot de passe"
          value={password}
          onChange={edit(setPassword)}
          placeholder="Min. 8 caractères"
          shownLabel="Afficher le mot de passe"
          hiddenLabel="Masquer le mot de passe"
          autoFocus
        />
        <PasswordField
          id="recovery-confirmation"
          label="Confirmer le mot de passe"
          value={confirmation}
          onChange={edit(setConfirmation)}
          placeholder="Répétez le mot de passe"
          shownLabel="Afficher la confirmation"
          hiddenLabel="Masquer la confirmation"
        />
        <button type="submit" className="login-cta" disabled={busy || !password || !confirmation}>
          {busy ? (
            <>
              <Spinner /> Enregistrement…
            </>
          ) : (
            texts.button
          )}
        </button>
        <ErrorLine error={error} />
      </form>
    </AuthPage>
  );
}

export function SetPasswordView() {
  return <PasswordRecoveryView mode="set" />;
}

export function ResetPasswordView() {
  return <PasswordRecoveryView mode="reset" />;
}
