// /auth/welcome: the account is active; one button into the application.
import { useNavigate } from '../router';
import { ArrowRight, ListMusic, ShieldCheck } from 'lucide-react';
import { useAuth } from '../../account/auth/AuthProvider';
import { AuthPage, SuccessPanel } from './AuthCard';

export default function AuthWelcomeView() {
  const { user } = useAuth();
  const navigate = useNavigate();
  return (
    <AuthPage>
      <SuccessPanel title={'Bienvenue sur Calmeria\u00a0!'}>
        <p className="login-text">
          {user?.email ? (
            <>
              Votre compte <strong>{user.email}</strong> est activé.
            </>
          ) : (
            'Votre compte est activé.'
          )}
        </p>
        <p className="login-text">Découvrez notre catalogue de musique professionnelle sans SACEM.</p>
        <ul className="login-features">
          <li>
            <ListMusic size={18} aria-hidden="true" /> Playlists thématiques par ambiance
          </li>
          <li>
            <ShieldCheck size={18} aria-hidden="true" /> Licence B2B incluse — 0€ de frais SACEM
          </li>
        </ul>
        <button type="button" className="login-cta" onClick={() => navigate('/', { replace: true })}>
          Accéder à mon espace <ArrowRight size={18} aria-hidden="true" />
        </button>
      </SuccessPanel>
    </AuthPage>
  );
}
