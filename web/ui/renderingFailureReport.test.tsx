import { render, screen, waitFor } from '@testing-library/react';
import { MemoryRouter } from './router';
import { installFakeHost, type FakeHost } from '../bridge/testing/fakeHost';
import { AppProviders } from './App';

vi.setConfig({ testTimeout: 20_000 });

let host: FakeHost | undefined;
afterEach(() => {
  host?.remove();
  host = undefined;
});

describe('the application providers', () => {
  it("sends a rendering failure with its component stack to the host's log", async () => {
    host = installFakeHost({ answers: { 'log.write': () => null } });
    vi.spyOn(console, 'error').mockImplementation(() => {});
    function Broken(): never {
      throw new Error('the view broke');
    }
    render(
      <MemoryRouter>
        <AppProviders>
          <Broken />
        </AppProviders>
      </MemoryRouter>,
    );
    expect(await screen.findByText('Oups, une erreur est survenue')).toBeInTheDocument();
    await waitFor(() => expect(host!.callsOf('log.write')).toHaveLength(1));
    const { level, message } = host.callsOf('log.write')[0] as { level: string; message: string };
    expect(level).toBe('error');
    expect(message).toMatch(/^\[ErrorBoundary\] Error: the view broke — componentStack: .*Broken/);
  });
});
