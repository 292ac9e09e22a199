// A friendly panel for lists that have nothing yet, with up to two ways forward.
import type { ReactNode } from 'react';

export interface EmptyStateAction {
  label: string;
  icon?: ReactNode;
  onClick: () => void;
}

export interface EmptyStateProps {
  variant?: string;
  title: string;
  description?: string;
  illustration?: ReactNode;
  primaryAction?: EmptyStateAction;
  secondaryAction?: EmptyStateAction;
}

function MusicNote() {
  return (
    <svg width="48" height="48" viewBox="0 0 48 48" fill="none" aria-hidden="true">
      <path d="M18 36V10l20-4v26" stroke="currentColor" strokeWidth="3" strokeLinecap="round" strokeLinejoin="round" />
      <circle cx="13" cy="36" r="5" stroke="currentColor" strokeWidth="3" />
      <circle cx="33" cy="32" r="5" stroke="currentColor" strokeWidth="3" />
    </svg>
  );
}

export function EmptyState({ variant = 'library', title, description, illustration, primaryAction, secondaryAction }: EmptyStateProps) {
  return (
    <div className={`empty-state empty-state-${variant}`} role="status" aria-live="polite">
      <div className="empty-state__illustration">{illustration ?? <MusicNote />}</div>
      <p className="empty-state__title">{title}</p>
      {description ? <p className="empty-state__description">{description}</p> : null}
      {primaryAction || secondaryAction ? (
        <div className="empty-state__actions">
          {primaryAction ? (
            <button type="button" className="button button--primary" onClick={primaryAction.onClick}>
              {primaryAction.icon}
              {primaryAction.label}
            </button>
          ) : null}
          {secondaryAction ? (
            <button type="button" className="button" onClick={secondaryAction.onClick}>
              {secondaryAction.icon}
              {secondaryAction.label}
            </button>
          ) : null}
        </div>
      ) : null}
    </div>
  );
}
