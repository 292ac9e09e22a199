// The frame shared by the five sign-in pages: the word-mark, the card, the footer.
import type { ReactNode } from 'react';
import { CircleCheck } from 'lucide-react';
import { CONFIG } from '../../core/config';

/** Five small bars and the product name in lower case, its last four letters in the accent colour. */
export function AuthWordmark() {
  return (
    <div className="auth-wordmark" aria-hidden="true">
      <span className="auth-wordmark__bars">
        {[0, 1, 2, 3, 4].map((bar) => (
          <span key={bar} />
        ))}
      </span>
      <span className="auth-wordmark__name">
        calm<span className="auth-wordmark__accent">eria</span>
      </span>
    </div>
  );
}

export function LoginFooter() {
  return (
    <footer className="login-footer">
      <span>© {new Date().getFullYear()} Calmeria</span>
      <span aria-hidden="true">·</span>
      <a href={CONFIG.legalNoticeUrl} target="_blank" rel="noopener noreferrer">
        Mentions légales
      </a>
      <span aria-hidden="true">·</span>
      <span>Sécurisé par Cloudflare</span>
    </footer>
  );
}

export function AuthPage({ children, className = '' }: { children: ReactNode; className?: string }) {
  return (
    <div className={`login-page ${className}`.trim()}>
      <div className="login-page__center">
        <div className="login-card">
          <AuthWordmark />
          {children}
        </div>
      </div>
      <LoginFooter />
    </div>
  );
}

export function SuccessPanel({ title, children }: { title: string; children?: ReactNode }) {
  return (
    <div className="login-success">
      <CircleCheck className="login-success__icon" size={40} aria-hidden="true" />
      <h1 className="login-title">{title}</h1>
      {children}
    </div>
  );
}

export function ErrorLine({ error }: { error: string | null }) {
  return error ? (
    <p className="login-error" role="alert">
      {error}
    </p>
  ) : null;
}

export function Spinner() {
  return <span className="spinner" aria-hidden="true" />;
}
