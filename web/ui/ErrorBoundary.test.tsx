import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useState } from 'react';
import { ErrorBoundary } from './ErrorBoundary';

let shouldFail = true;

function SometimesBroken() {
  const [label] = useState('Application rendue');
  if (shouldFail) throw new Error('boom dans la vue');
  return <p>{label}</p>;
}

describe('ErrorBoundary', () => {
  beforeEach(() => {
    shouldFail = true;
    vi.spyOn(console, 'error').mockImplementation(() => {});
  });

  it('shows the panel with the technical details, logs and reports with the component stack', () => {
    const onError = vi.fn();
    render(
      <ErrorBoundary onError={onError}>
        <SometimesBroken />
      </ErrorBoundary>,
    );
    expect(screen.getByRole('alert')).toBeInTheDocument();
    expect(screen.getByRole('heading', { name: 'Oups, une erreur est survenue' })).toBeInTheDocument();
    expect(screen.getByText("L'équipe Calmeria a été notifiée. Vous pouvez essayer de recharger.")).toBeInTheDocument();
    expect(screen.getByText('Détails techniques')).toBeInTheDocument();
    expect(screen.getByText('boom dans la vue')).toBeInTheDocument();
    expect(console.error).toHaveBeenCalledWith('ErrorBoundary caught:', expect.objectContaining({ message: 'boom dans la vue' }));
    expect(onError.mock.calls[0][1].componentStack).toContain('SometimesBroken');
  });

  it('"Recharger l\'application" reloads the page', async () => {
    const reload = vi.fn();
    vi.spyOn(window, 'location', 'get').mockReturnValue({ ...window.location, reload });
    render(
      <ErrorBoundary>
        <SometimesBroken />
      </ErrorBoundary>,
    );
    await userEvent.setup().click(screen.getByRole('button', { name: "Recharger l'application" }));
    expect(reload).toHaveBeenCalledTimes(1);
  });

  it('"Continuer (peut être instable)" renders the application again', async () => {
    render(
      <ErrorBoundary>
        <SometimesBroken />
      </ErrorBoundary>,
    );
    shouldFail = false;
    await userEvent.setup().click(screen.getByRole('button', { name: 'Continuer (peut être instable)' }));
    expect(screen.getByText('Application rendue')).toBeInTheDocument();
    expect(screen.queryByRole('alert')).not.toBeInTheDocument();
  });
});
