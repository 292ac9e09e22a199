import { Component, type ErrorInfo, type ReactNode } from 'react';

interface Props {
  children: ReactNode;
  /** Receives rendering failures (the error-reporting client plugs in here). */
  onError?: (error: unknown, info: ErrorInfo) => void;
}

interface State {
  failed: boolean;
}

/** Outermost guard: a rendering failure shows a French fallback with a reload instead of a blank window. */
export class ErrorBoundary extends Component<Props, State> {
  state: State = { failed: false };

  static getDerivedStateFromError(): State {
    return { failed: true };
  }

  componentDidCatch(error: unknown, info: ErrorInfo): void {
    console.error('[ErrorBoundary] rendering failed:', error, info.componentStack);
    this.props.onError?.(error, info);
  }

  render() {
    if (!this.state.failed) return this.props.children;
    return (
      <main className="error-screen" role="alert">
        <h1>Une erreur est survenue</h1>
        <p>L’application a rencontré un problème inattendu. Vos réglages et vos playlists sont conservés.</p>
        <button type="button" className="button button--primary" onClick={() => window.location.reload()}>
          Recharger l’application
        </button>
      </main>
    );
  }
}
