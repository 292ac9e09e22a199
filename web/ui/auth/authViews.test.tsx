// The sign-in pages in hosted mode, against a loopback HTTP server standing for the hosted service's
// JSON endpoints, and in the guest bypass.
import { screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import type { AuthSession, HostedAuthClient } from '../../account/auth/hostedClient';
import { startHttpPeer, type HttpPeer } from '../../account/rpc/testPeers.node';
import { renderApp } from '../shell/testing';

// The bot challenge stands in as a button that yields a token.
vi.mock('./ChallengeWidget', () => ({
  ChallengeWidget: ({ onToken }: { onToken: (token: string | null) => void }) => (
    <button type="button" onClick={() => onToken('challenge-token')}>
      Valider le défi
    </button>
  ),
}));

// The first test also loads the lazily imported pages.
vi.setConfig({ testTimeout: 20_000 });

let peer: HttpPeer;
let answer: { status: number; body: string };

beforeEach(async () => {
  answer = { status: 200, body: '{}' };
  peer = await startHttpPeer((_request, res) => {
    res.writeHead(answer.status, { 'content-type': 'application/json' }).end(answer.body);
  });
});
afterEach(() => peer.close());

function fakeHostedClient(session: AuthSession | null = null) {
  let listener: ((event: string, next: AuthSession | null) => void) | null = null;
  const client = {
    getSession: vi.fn(async () => session),
    onSessionChange: vi.fn((next: (event: string, s: AuthSession | null) => void) => {
      listener = next;
      return () => {
        listener = null;
      };
    }),
    setSession: vi.fn(async (access: string) => {
      listener?.('SIGNED_IN', { access_token: access, user: { id: 'u1', email: 'patron@cafe.fr' } });
      return {};
    }),
    updatePassword: vi.fn(async () => ({})),
    signOut: vi.fn(async () => {}),
    signInWithGoogle: vi.fn(async () => ({})),
  } satisfies HostedAuthClient;
  return client;
}

function hostedAuth(client: HostedAuthClient) {
  return {
    config: { authServiceUrl: 'http://auth.test', authPublicKey: 'public-key', apiOrigin: peer.origin },
    hostedClient: client,
    page: { hostname: 'localhost', protocol: 'http:' },
  };
}

async function fillLogin(email: string, password: string) {
  const user = userEvent.setup();
  await user.type(await screen.findByLabelText('Email professionnel'), email);
  await user.type(screen.getByLabelText('Mot de passe'), password);
  await user.click(screen.getByRole('button', { name: 'Valider le défi' }));
  await user.click(screen.getByRole('button', { name: 'Se connecter' }));
  return user;
}

describe('LoginView, hosted mode', () => {
  it('sends the e-mail trimmed and in lower case, installs the session and goes home', async () => {
    answer = { status: 200, body: JSON.stringify({ jwt: 'access-1', refreshToken: 'refresh-1', userId: 'u1' }) };
    const client = fakeHostedClient();
    renderApp('/login', { auth: hostedAuth(client) });
    await fillLogin('  Patron@Cafe.FR ', 'secret-pass');
    await waitFor(() => expect(screen.getByTestId('location')).toHaveTextContent(/^\/$/), { timeout: 10_000 });
    expect(peer.requests).toHaveLength(1);
    expect(peer.requests[0].url).toBe('/api/auth/login');
    expect(JSON.parse(peer.requests[0].body)).toEqual({
      email: 'patron@cafe.fr',
      password: 'secret-pass',
      turnstileToken: 'challenge-token',
    });
    expect(client.setSession).toHaveBeenCalledWith('access-1', 'refresh-1');
  });

  it('shows "Email envoyé" with the address when the account has no password yet', async () => {
    answer = { status: 403, body: JSON.stringify({ error: 'no_password' }) };
    renderApp('/login', { auth: hostedAuth(fakeHostedClient()) });
    const user = await fillLogin('Gerant@Salon.fr', 'whatever1');
    expect(await screen.findByRole('heading', { name: 'Email envoyé' })).toBeInTheDocument();
    expect(screen.getByText('gerant@salon.fr')).toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: 'Retour à la connexion' }));
    expect(screen.getByRole('heading', { name: 'Bienvenue.' })).toBeInTheDocument();
  });

  it.each([
    ['a failure without error text', 401, '{}', 'Email ou mot de passe incorrect'],
    ['a body that is not JSON', 502, '<html>Bad gateway</html>', 'Erreur réseau'],
    ['the service’s own error', 429, JSON.stringify({ error: 'Trop de tentatives' }), 'Trop de tentatives'],
  ])('shows the error line for %s, and typing clears it', async (_label, status, body, text) => {
    answer = { status, body };
    renderApp('/login', { auth: hostedAuth(fakeHostedClient()) });
    const user = await fillLogin('a@b.fr', 'password1');
    expect(await screen.findByRole('alert')).toHaveTextContent(text);
    expect(screen.getByTestId('location')).toHaveTextContent('/login');
    await user.type(screen.getByLabelText('Mot de passe'), 'x');
    expect(screen.queryByRole('alert')).not.toBeInTheDocument();
  });

  it('keeps the button disabled until both fields and a challenge token are there', async () => {
    renderApp('/login', { auth: hostedAuth(fakeHostedClient()) });
    const user = userEvent.setup();
    const submit = await screen.findByRole('button', { name: 'Se connecter' });
    await user.type(screen.getByLabelText('Email professionnel'), 'a@b.fr');
    await user.type(screen.getByLabelText('Mot de passe'), 'password1');
    expect(submit).toBeDisabled();
    await user.click(screen.getByRole('button', { name: 'Valider le défi' }));
    expect(submit).toBeEnabled();
  });

  it('toggles the password between hidden and plain text', async () => {
    renderApp('/login', { auth: hostedAuth(fakeHostedClient()) });
    const user = userEvent.setup();
    const field = await screen.findByLabelText('Mot de passe');
    expect(field).toHaveAttribute('type', 'password');
    await user.click(screen.getByRole('button', { name: 'Afficher le mot de passe' }));
    expect(field).toHaveAttribute('type', 'text');
    expect(screen.getByRole('button', { name: 'Masquer le mot de passe' })).toBeInTheDocument();
  });
});

describe('ForgotPasswordView, hosted mode', () => {
  it('sends the trimmed lower-case e-mail and shows the success panel', async () => {
    renderApp('/auth/forgot-password', { auth: hostedAuth(fakeHostedClient()) });
    const user = userEvent.setup();
    await user.type(await screen.findByLabelText('Email professionnel'), ' Chef@Bistro.FR  ');
    const submit = screen.getByRole('button', { name: /Envoyer le lien/ });
    expect(submit).toBeDisabled();
    await user.click(screen.getByRole('button', { name: 'Valider le défi' }));
    await user.click(submit);
    expect(await screen.findByRole('heading', { name: 'Email envoyé' })).toBeInTheDocument();
    expect(screen.getByText('chef@bistro.fr')).toBeInTheDocument();
    expect(JSON.parse(peer.requests[0].body)).toEqual({ email: 'chef@bistro.fr', turnstileToken: 'challenge-token' });
  });

  it('shows "Erreur serveur" for a failure without text', async () => {
    answer = { status: 500, body: '{}' };
    renderApp('/auth/forgot-password', { auth: hostedAuth(fakeHostedClient()) });
    const user = userEvent.setup();
    await user.type(await screen.findByLabelText('Email professionnel'), 'a@b.fr');
    await user.click(screen.getByRole('button', { name: 'Valider le défi' }));
    await user.click(screen.getByRole('button', { name: /Envoyer le lien/ }));
    expect(await screen.findByRole('alert')).toHaveTextContent('Erreur serveur');
  });
});

describe('PasswordRecoveryView, hosted mode', () => {
  const signedIn: AuthSession = { access_token: 'tok', user: { id: 'u1', email: 'patron@cafe.fr' } };

  it.each([
    ['a 7-character password', 'abcdefg', 'abcdefg', 'Le mot de passe doit contenir au moins 8 caractères.'],
    ['a different confirmation', 'abcdefgh', 'abcdefgX', 'Les mots de passe ne correspondent pas.'],
  ])('refuses %s and sends nothing', async (_label, password, confirmation, message) => {
    const client = fakeHostedClient(signedIn);
    renderApp('/auth/reset-password', { auth: hostedAuth(client) });
    const user = userEvent.setup();
    await user.type(await screen.findByLabelText('Nouveau mot de passe'), password);
    await user.type(screen.getByLabelText('Confirmer le mot de passe'), confirmation);
    await user.click(screen.getByRole('button', { name: 'Réinitialiser mon mot de passe' }));
    expect(await screen.findByRole('alert')).toHaveTextContent(message);
    expect(client.updatePassword).not.toHaveBeenCalled();
    expect(peer.requests).toHaveLength(0);
  });

  it('sets the password, tells the service with the bearer token, and goes home after 2 s', async () => {
    const client = fakeHostedClient(signedIn);
    renderApp('/auth/set-password', { auth: hostedAuth(client) });
    const user = userEvent.setup();
    expect(await screen.findByRole('heading', { name: 'Créez votre mot de passe' })).toBeInTheDocument();
    await user.type(screen.getByLabelText('Nouveau mot de passe'), 'bonjour123');
    await user.type(screen.getByLabelText('Confirmer le mot de passe'), 'bonjour123');
    await user.click(screen.getByRole('button', { name: 'Définir mon mot de passe' }));
    expect(await screen.findByRole('heading', { name: 'Mot de passe défini !' })).toBeInTheDocument();
    expect(client.updatePassword).toHaveBeenCalledWith('bonjour123');
    expect(peer.requests[0]).toMatchObject({ url: '/api/auth/mark-password-set' });
    expect(peer.requests[0].headers.authorization).toBe('Bearer tok');
    await waitFor(() => expect(screen.getByTestId('location')).toHaveTextContent(/^\/$/), { timeout: 10_000 });
  });
});

describe('AuthCallback', () => {
  it.each([
    ['no session', null, '/login'],
    ['a session', { access_token: 't', user: { id: 'u', email: 'x@y.fr' } }, '/'],
  ])('with %s ends on the right page', async (_label, session, target) => {
    renderApp('/auth/callback', { auth: hostedAuth(fakeHostedClient(session)) });
    await waitFor(() => expect(screen.getByTestId('location').textContent).toBe(target), { timeout: 10_000 });
  });
});

describe('guest bypass', () => {
  it('starts signed in as the guest without any request, and /login shows the guest card and stays', async () => {
    const fetchSpy = vi.spyOn(globalThis, 'fetch');
    renderApp('/login');
    expect(await screen.findByText('Mode invité actif — aucune authentification requise.')).toBeInTheDocument();
    await new Promise((resolve) => setTimeout(resolve, 50));
    expect(screen.getByTestId('location')).toHaveTextContent('/login');
    expect(screen.queryByLabelText('Email professionnel')).not.toBeInTheDocument();
    expect(fetchSpy).not.toHaveBeenCalled();
    expect(screen.getByRole('link', { name: 'Mentions légales' })).toHaveAttribute('rel', 'noopener noreferrer');
  });

  it('shows the reset form without a challenge', async () => {
    renderApp('/auth/forgot-password');
    expect(await screen.findByRole('heading', { name: 'Mot de passe oublié' })).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Valider le défi' })).not.toBeInTheDocument();
    await userEvent.setup().type(screen.getByLabelText('Email professionnel'), 'a@b.fr');
    expect(screen.getByRole('button', { name: /Envoyer le lien/ })).toBeEnabled();
  });

  it('shows the recovery success panel by itself and stays on the page', async () => {
    renderApp('/auth/set-password');
    expect(await screen.findByRole('heading', { name: 'Mot de passe défini !' })).toBeInTheDocument();
    expect(screen.getByTestId('location')).toHaveTextContent('/auth/set-password');
  });

  it('refuses to start on a production host and shows the error panel', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    renderApp('/', { auth: { page: { hostname: 'app.calmeria.fr', protocol: 'https:' } } });
    expect(await screen.findByRole('heading', { name: 'Oups, une erreur est survenue' })).toBeInTheDocument();
    expect(screen.getByText(/Hosted authentication configuration is missing in production/)).toBeInTheDocument();
  });
});
