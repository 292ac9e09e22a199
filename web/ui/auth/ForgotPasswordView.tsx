// /auth/forgot-password: asks for a reset e-mail.
import { useRef, useState, type FormEvent } from 'react';
import { Link } from '../router';
import { ArrowRight } from 'lucide-react';
import { useAuth } from '../../account/auth/AuthProvider';
import { AuthPage, ErrorLine, Spinner, SuccessPanel } from './AuthCard';
import { ChallengeWidget, type ChallengeHandle } from './ChallengeWidget';
import { normaliseEmail } from './email';
import { EmailField } from './EmailField';

/** Stands for the challenge token in bypass, where no challenge is shown. */
const BYPASS_TOKEN = 'bypass';

export default function ForgotPasswordView() {
  const { bypassAuth, resetPasswordForEmail } = useAuth();
  const [email, setEmail] = useState('');
  const [token, setToken] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [sentTo, setSentTo] = useState<string | null>(null);
  const challenge = useRef<ChallengeHandle>(null);

  async function submit(event: FormEvent) {
    event.preventDefault();
    if (!email || (!bypassAuth && !token)) return;
    setBusy(true);
    setError(null);
    const address = normaliseEmail(email);
    const result = await resetPasswordForEmail(address, bypassAuth ? BYPASS_TOKEN : (token as string));
    setBusy(false);
    challenge.current?.reset();
    setToken(null);
    if ('ok' in result) setSentTo(address);
    else setError(result.error);
  }

  if (sentTo !== null) {
    return (
      <AuthPage>
        <SuccessPanel title="Email envoyé">
          <p className="login-text">
            Si un compte existe pour <strong>{sentTo}</strong>, vous recevrez un lien de réinitialisation dans quelques minutes.
          </p>
          <p className="login-hint">Pensez à vérifier vos spams.</p>
          <Link className="login-link" to="/login">
            Retour à la connexion
          </Link>
        </SuccessPanel>
      </AuthPage>
    );
  }

  return (
    <AuthPage>
      <h1 className="login-title">Mot de passe oublié</h1>
      <p className="login-subtitle">Entrez votre email pour recevoir un lien de réinitialisation.</p>
      <form className="login-form" onSubmit={(event) => void submit(event)} noValidate>
        <EmailField
          id="forgot-email"
          value={email}
          onChange={(next) => {
            setEmail(next);
            setError(null);
          }}
        />
        {bypassAuth ? null : <ChallengeWidget ref={challenge} theme="light" onToken={setToken} />}
        <button type="submit" className="login-cta" disabled={busy || !email || (!bypassAuth && !token)}>
          {busy ? (
            <>
              <Spinner /> Envoi…
            </>
          ) : (
            <>
              Envoyer le lien <ArrowRight size={18} aria-hidden="true" />
            </>
          )}
        </button>
      </form>
      <ErrorLine error={error} />
      <div className="login-divider" />
      <Link className="login-link" to="/login">
        ← Retour à la connexion
      </Link>
    </AuthPage>
  );
}
