// /login: the sign-in page. As the guest it only says so; with the hosted service it signs in by
// e-mail and password (or Google), or tells the user that an e-mail was sent to set a password.
import { useRef, useState, type FormEvent } from 'react';
import { Link, useNavigate } from '../router';
import { AudioLines, Eye, EyeOff, Infinity as InfinityIcon, ShieldCheck } from 'lucide-react';
import { useAuth } from '../../account/auth/AuthProvider';
import { notify } from '../../core/notices/notices';
import { AuthPage, AuthWordmark, ErrorLine, LoginFooter, Spinner } from './AuthCard';
import { ChallengeWidget, type ChallengeHandle } from './ChallengeWidget';
import { normaliseEmail } from './email';
import { EmailField } from './EmailField';

export default function LoginView() {
  const { bypassAuth } = useAuth();
  if (bypassAuth) {
    return (
      <AuthPage className="login-page--guest">
        <p className="login-subtitle">Mode invité actif — aucune authentification requise.</p>
      </AuthPage>
    );
  }
  return <HostedLogin />;
}

function GoogleLogo() {
  return (
    <svg width="18" height="18" viewBox="0 0 48 48" aria-hidden="true">
      <path
        fill="#EA4335"
        d="M24 9.5c3.5 0 6.6 1.2 9.1 3.6l6.8-6.8C35.8 2.4 30.3 0 24 0 14.6 0 6.6 5.4 2.7 13.3l7.9 6.1C12.5 13.6 17.8 9.5 24 9.5z"
      />
      <path fill="#4285F4" d="M46.1 24.5c0-1.6-.1-3.1-.4-4.5H24v9h12.4c-.5 2.9-2.2 5.3-4.6 6.9l7.4 5.7c4.3-4 6.9-9.9 6.9-17.1z" />
      <path fill="#FBBC05" d="M10.6 28.6c-.5-1.4-.8-3-.8-4.6s.3-3.2.8-4.6l-7.9-6.1C1 16.6 0 20.2 0 24s1 7.4 2.7 10.7l7.9-6.1z" />
      <path
        fill="#34A853"
        d="M24 48c6.5 0 11.9-2.1 15.9-5.8l-7.4-5.7c-2.1 1.4-4.8 2.3-8.5 2.3-6.2 0-11.5-4.1-13.4-9.8l-7.9 6.1C6.6 42.6 14.6 48 24 48z"
      />
    </svg>
  );
}

function HostedLogin() {
  const { signInWithPassword, signInWithGoogle } = useAuth();
  const navigate = useNavigate();
  const [step, setStep] = useState<'login' | 'sent'>('login');
  const [email, setEmail] = useState('');
  const [password, setPassword] = useState('');
  const [showPassword, setShowPassword] = useState(false);
  const [token, setToken] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const [googleBusy, setGoogleBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [sentTo, setSentTo] = useState('');
  const challenge = useRef<ChallengeHandle>(null);

  async function submit(event: FormEvent) {
    event.preventDefault();
    if (!email || !password || !token) return;
    setBusy(true);
    setError(null);
    const address = normaliseEmail(email);
    const result = await signInWithPassword(address, password, token);
    setBusy(false);
    challenge.current?.reset();
    setToken(null);
    if ('ok' in result) {
      navigate('/', { replace: true });
    } else if (result.code === 'no_password') {
      setSentTo(address);
      setStep('sent');
    } else {
      setError(result.error);
    }
  }

  async function google() {
    setGoogleBusy(true);
    setError(null);
    const result = await signInWithGoogle();
    if (result.error) {
      setGoogleBusy(false);
      setError(result.error);
      notify('error', result.error);
    }
  }

  return (
    <div className="login-page login-page--split">
      <div className="login-page__center">
        <div className="login-card">
          <AuthWordmark />
          {step === 'sent' ? (
            <div className="login-sent">
              <h1 className="login-title">Email envoyé</h1>
              <p className="login-text">Un email vient de vous être envoyé à l'adresse</p>
              <p className="login-address">{sentTo}</p>
              <p className="login-text">afin de définir votre mot de passe.</p>
              <p className="login-hint">Pensez à vérifier vos spams si vous ne le voyez pas.</p>
              <button
                type="button"
                className="login-cta"
                onClick={() => {
                  setStep('login');
                  setError(null);
                }}
              >
                Retour à la connexion
              </button>
            </div>
          ) : (
            <>
              <h1 className="login-title">Bienvenue.</h1>
              <p className="login-subtitle">Accédez à la programmation de votre établissement.</p>
              <button
                type="button"
                className="login-google"
                aria-label="Continuer avec Google"
                disabled={googleBusy || busy}
                onClick={() => void google()}
              >
                {googleBusy ? <Spinner /> : <GoogleLogo />}
                Continuer avec Google
              </button>
              <div className="login-divider">
                <span>ou avec votre email</span>
              </div>
              <form className="login-form" onSubmit={(event) => void submit(event)} noValidate>
                <EmailField
                  id="login-email"
                  value={email}
                  onChange={(next) => {
                    setEmail(next);
                    setError(null);
                  }}
                />
                <div className="login-label-row">
                  <label className="login-label" htmlFor="login-password">
                    Mot de passe
                  </label>
                  <Link className="login-link" to="/auth/forgot-password">
                    Oublié ?
                  </Link>
                </div>
                <div className="login-password">
                  <input
                    id="login-password"
                    className="login-input"
                    type={showPassword ? 'text' : 'password'}
                    required
                    autoComplete="current-password"
                    placeholder="••••••••"
                    value={password}
                    onChange={(event) => {
                      setPassword(event.target.value);
                      setError(null);
                    }}
                  />
                  <button
                    type="button"
                    className="login-password__toggle"
                    tabIndex={-1}
                    aria-label={showPassword ? 'Masquer le mot de passe' : 'Afficher le mot de passe'}
                    onClick={() => setShowPassword((shown) => !shown)}
                  >
                    {showPassword ? <EyeOff size={18} aria-hidden="true" /> : <Eye size={18} aria-hidden="true" />}
                  </button>
                </div>
                <ChallengeWidget ref={challenge} theme="dark" onToken={setToken} />
                <button type="submit" className="login-cta" disabled={busy || !email || !password || !token}>
                  {busy ? (
                    <>
                      <Spinner /> Connexion…
                    </>
                  ) : (
                    'Se connecter'
                  )}
                </button>
                <ErrorLine error={error} />
              </form>
            </>
          )}
        </div>
        <LoginFooter />
      </div>
      <BrandPanel />
    </div>
  );
}

function BrandPanel() {
  return (
    <aside className="login-brand" aria-hidden="true">
      <div className="login-brand__glow login-brand__glow--one" />
      <div className="login-brand__glow login-brand__glow--two" />
      <div className="login-brand__noise" />
      <div className="login-brand__content">
        <p className="login-brand__eyebrow">Catalogue Calmeria AI</p>
        <h2 className="login-brand__headline">
          La musique <em>enfin</em>
          <br />
          libérée{'\u00a0'}!
        </h2>
        <p className="login-brand__text">
          Catalogue exclusif de musique d'ambiance, généré par notre IA propriétaire. Pensé pour tous les commerces.
        </p>
        <ul className="login-brand__features">
          <li>
            <ShieldCheck size={18} /> Droits commerciaux inclus, sans redevance à payer
          </li>
          <li>
            <AudioLines size={18} /> 3{'\u00a0'}000+ titres exclusifs
          </li>
          <li>
            <InfinityIcon size={18} /> Programmation qui évolue avec votre journée
          </li>
        </ul>
        <div className="login-brand__wave">
          {Array.from({ length: 12 }, (_, bar) => (
            <span key={bar} style={{ animationDelay: `${bar * 90}ms` }} />
          ))}
        </div>
      </div>
    </aside>
  );
}
