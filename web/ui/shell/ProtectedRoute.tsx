import { useEffect, type ReactNode } from 'react';
import { useNavigate } from '../router';
import { useAuth } from '../../account/auth/AuthProvider';

/** The application for a signed-in user (the guest included); otherwise the sign-in page. */
export function ProtectedRoute({ children }: { children: ReactNode }) {
  const { loading, user } = useAuth();
  const navigate = useNavigate();
  useEffect(() => {
    if (!loading && !user) navigate('/login', { replace: true });
  }, [loading, user, navigate]);
  if (loading) return <p className="protected-loading">Chargement...</p>;
  if (!user) return null;
  return <>{children}</>;
}
