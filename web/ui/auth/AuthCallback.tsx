// /auth/callback: waits for the first session check, then goes home or to the sign-in page.
import { useEffect } from 'react';
import { useNavigate } from '../router';
import { useAuth } from '../../account/auth/AuthProvider';

export default function AuthCallback() {
  const { loading, user } = useAuth();
  const navigate = useNavigate();
  useEffect(() => {
    if (!loading) navigate(user ? '/' : '/login', { replace: true });
  }, [loading, user, navigate]);
  return <p className="auth-callback">Connexion en cours…</p>;
}
