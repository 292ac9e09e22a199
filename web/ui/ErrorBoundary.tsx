import { Component, type ErrorInfo, type ReactNode } from 'react';

interface Props {
  children: ReactNode;
  /** Receives rendering failures with the component stack (the error-reporting client plugs in here). */
  onError?: (error: unknown, info: ErrorInfo) => void;
}

interface State {
  error: unknown;
  failed: boolean;
}

function messageOf(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

/** Outermost guard: a rendering failure shows a French panel instead of a blank window. */
export class ErrorBoundary extends Component<Props, State> {
  state: State = { error: null, failed: false };

  static getDerivedStateFromError(error: unknown): State {
    return { error, failed: true };
  }

  componentDidCatch(error: unknown, info: ErrorInfo): void {
    console.error('ErrorBoundary caught:', error);
    try {
      this.props.onError?.(error, info);
    } catch {
      // reporting is best effort
    }
  }

  render() {
    if (!this.state.failed) return this.props.children;
    return (
      <main className="error-screen" role="alert">
        <div className="error-screen__panel">
          <h1>Oups, une erreur est survenue</h1>
          <p>L'équipe Calmeria a été notifiée. Vous pouvez essayer de recharger.</p>
          <details className="error-screen__details">
            <summary>Détails techniques</summary>
            <pre>{messageOf(this.state.error)}</pre>
          </details>
          <div className="error-screen__actions">
            <button type="button" className="button button--primary" onClick={() => window.location.reload()}>
              Recharger l'application
            </button>
            <button type="button" className="button" onClick={() => this.setState({ error: null, failed: false })}>
              Continuer (peut être instable)
            </button>
          </div>
        </div>
      </main>
    );
  }
}
