// The home page's shelf against a real tRPC server speaking superjson on a loopback port: absent,
// answering, answering garbage; and never asked by the guest of the default build.
import { QueryClient } from '@tanstack/react-query';
import { initTRPC, TRPCError } from '@trpc/server';
import { fetchRequestHandler } from '@trpc/server/adapters/fetch';
import { act, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import type http from 'node:http';
import type { ReactNode } from 'react';
import { toast } from 'sonner';
import superjson from 'superjson';
import { AuthProvider, type AuthProviderProps } from '../../account/auth/AuthProvider';
import type { HostedAuthClient } from '../../account/auth/hostedClient';
import { useHostedServiceReady } from '../../account/rpc/hostedService';
import { createQueryClient } from '../../account/rpc/queryClient';
import { createRpcClient } from '../../account/rpc/rpcClient';
import { rpcQueryKey } from '../../account/rpc/rpcQueries';
import { RpcProvider } from '../../account/rpc/RpcProvider';
import { startHttpPeer, type HttpPeer, type RecordedRequest } from '../../account/rpc/testPeers.node';
import { NoticeArea } from '../NoticeArea';
import { MadeForYouShelf } from './MadeForYouShelf';

vi.setConfig({ testTimeout: 15_000 });

const SHELF = [
  {
    id: 'mfy-signature',
    name: 'Signature du soir',
    coverUrl: null,
    coverStrategy: null,
    coverAttribution: null,
    trackCount: 12,
    isWildCard: false,
  },
  { id: 'mfy-wild', name: 'Pari du jour', coverUrl: null, coverStrategy: null, coverAttribution: null, isWildCard: true },
];

// What the service answers; each test sets its own.
let shelfAnswer: unknown;
let followBehaviour: (playlistId: string) => Promise<{ name: string }>;
const followed: string[] = [];

const t = initTRPC.create({ transformer: superjson });
const router = t.router({
  playlists: t.router({
    madeForYouShelf: t.procedure.query(() => shelfAnswer as { playlists: unknown[] }),
    listDefaults: t.procedure.query(() => ({ playlists: [] })),
    followDefault: t.procedure
      .input((v) => v as { playlistId: string })
      .mutation(({ input }) => {
        followed.push(input.playlistId);
        return followBehaviour(input.playlistId);
      }),
  }),
});

function toWebHeaders(headers: http.IncomingHttpHeaders): Headers {
  const result = new Headers();
  for (const [name, value] of Object.entries(headers)) if (typeof value === 'string') result.set(name, value);
  return result;
}

let peer: HttpPeer;
let rawAnswer: ((request: RecordedRequest) => { status: number; body: string }) | null;

beforeEach(async () => {
  rawAnswer = null;
  followed.length = 0;
  shelfAnswer = { playlists: SHELF };
  followBehaviour = async () => ({ name: 'Signature du soir' });
  peer = await startHttpPeer(async (request, res) => {
    if (rawAnswer) {
      const { status, body } = rawAnswer(request);
      res.writeHead(status, { 'content-type': 'application/json' }).end(body);
      return;
    }
    const response = await fetchRequestHandler({
      endpoint: '/api/trpc',
      router,
      req: new Request(peer.origin + request.url, {
        method: request.method,
        headers: toWebHeaders(request.headers),
        body: request.method === 'GET' ? undefined : request.body,
      }),
    });
    res.writeHead(response.status, Object.fromEntries(response.headers)).end(await response.text());
  });
});

afterEach(async () => {
  act(() => {
    toast.dismiss();
  });
  await peer.close();
});

function signedInClient(): HostedAuthClient {
  const session = { access_token: 'jeton-boutique', user: { id: 'u1', email: 'patron@cafe.fr' } };
  return {
    getSession: async () => session,
    onSessionChange: () => () => {},
    setSession: async () => ({}),
    updatePassword: async () => ({}),
    signOut: async () => {},
    signInWithGoogle: async () => ({}),
  };
}

const HOSTED: Omit<AuthProviderProps, 'children'> = {
  config: { authServiceUrl: 'http://auth.test', authPublicKey: 'public-key' },
  hostedClient: signedInClient(),
  page: { hostname: 'localhost', protocol: 'http:' },
};
const GUEST: Omit<AuthProviderProps, 'children'> = {
  config: { authServiceUrl: '', authPublicKey: '' },
  page: { hostname: 'localhost', protocol: 'http:' },
};

/** The shelf as the home page mounts it: asked only when the hosted service is usable. */
function ShelfAsOnHome() {
  return <MadeForYouShelf enabled={useHostedServiceReady()} />;
}

function mountShelf(auth: Omit<AuthProviderProps, 'children'>, origin = peer.origin): QueryClient {
  const queryClient = createQueryClient();
  const client = createRpcClient({ origin });
  const tree = (children: ReactNode) => (
    <AuthProvider {...auth}>
      <RpcProvider client={client} queryClient={queryClient}>
        {children}
        <NoticeArea />
      </RpcProvider>
    </AuthProvider>
  );
  render(tree(<ShelfAsOnHome />));
  return queryClient;
}

const shelfState = (queryClient: QueryClient) => queryClient.getQueryState(rpcQueryKey('playlists.madeForYouShelf'));

/** Waits until the shelf query has settled (a failure only after its one retry). */
async function settled(queryClient: QueryClient) {
  await waitFor(() => expect(shelfState(queryClient)?.fetchStatus).toBe('idle'), { timeout: 5000 });
  await waitFor(() => expect(['success', 'error']).toContain(shelfState(queryClient)?.status), { timeout: 5000 });
}

describe('"Sélectionné pour vous"', () => {
  it("shows the service's playlists with their counts, and marks the wild card", async () => {
    mountShelf(HOSTED);
    const shelf = await screen.findByTestId('made-for-you-shelf', {}, { timeout: 5000 });
    expect(within(shelf).getByRole('heading', { level: 2 })).toHaveTextContent('Sélectionné pour vous');
    const cards = shelf.querySelectorAll('.mfy-card');
    expect(cards).toHaveLength(2);
    expect(cards[0]).toHaveTextContent('Signature du soir12 titresSuivre');
    // A shelf item without a track count shows no count line.
    expect(cards[1]).toHaveTextContent(/^Pari du jourSuivre$/);
    expect(cards[1]).toHaveClass('mfy-card--wild');
    expect(cards[1]).toHaveAttribute('data-wild', 'true');
    expect(cards[0]).not.toHaveAttribute('data-wild');
    expect(peer.requests[0].url).toMatch(/^\/api\/trpc\/playlists\.madeForYouShelf\?batch=1/);
    expect(peer.requests[0].headers.authorization).toBe('Bearer jeton-boutique');
  });

  it('follows a playlist: the button waits for the answer, then the notice names the followed playlist', async () => {
    let release: (answer: { name: string }) => void = () => {};
    followBehaviour = () => new Promise((resolve) => (release = resolve));
    mountShelf(HOSTED);
    const follow = await screen.findByRole('button', { name: 'Suivre la playlist Signature du soir' }, { timeout: 5000 });
    await userEvent.click(follow);
    await waitFor(() => expect(followed).toEqual(['mfy-signature']));
    expect(follow).toBeDisabled();
    expect(screen.getByRole('button', { name: 'Suivre la playlist Pari du jour' })).toBeDisabled();

    release({ name: 'Signature du soir (copie)' });
    expect(await screen.findByText('"Signature du soir (copie)" ajoutée à votre bibliothèque', {}, { timeout: 5000 })).toBeInTheDocument();
    expect(follow).toBeEnabled();
  });

  it('a failed follow gives the button back and shows nothing', async () => {
    followBehaviour = async () => {
      throw new TRPCError({ code: 'INTERNAL_SERVER_ERROR', message: 'Panne' });
    };
    mountShelf(HOSTED);
    const follow = await screen.findByRole('button', { name: 'Suivre la playlist Pari du jour' }, { timeout: 5000 });
    const noticesBefore = toast.getHistory().length;
    await userEvent.click(follow);
    await waitFor(() => expect(followed).toEqual(['mfy-wild']));
    await waitFor(() => expect(follow).toBeEnabled());
    expect(toast.getHistory()).toHaveLength(noticesBefore);
    expect(screen.queryByText(/Panne/)).toBeNull();
  });

  it.each([
    ['an empty list', () => (shelfAnswer = { playlists: [] })],
    ['a list that is not one', () => (shelfAnswer = { playlists: 'bientôt' })],
    ['items with neither id nor name', () => (shelfAnswer = { playlists: [{ trackCount: 3 }, 'x', null] })],
    ['a body that is not JSON', () => (rawAnswer = () => ({ status: 200, body: '<html>maintenance</html>' }))],
    ['JSON that is no tRPC answer', () => (rawAnswer = () => ({ status: 200, body: '{"ok":true}' }))],
    [
      'an error',
      () => (rawAnswer = () => ({ status: 500, body: JSON.stringify({ error: superjson.serialize({ code: -32603, message: 'Panne' }) }) })),
    ],
  ])('stays hidden when the service answers %s', async (_case, arrange) => {
    arrange();
    const queryClient = mountShelf(HOSTED);
    await settled(queryClient);
    expect(peer.requests.length).toBeGreaterThan(0);
    expect(screen.queryByTestId('made-for-you-shelf')).toBeNull();
  });

  it('keeps the usable items of a partly broken answer', async () => {
    shelfAnswer = { playlists: [{ name: 'Sans identifiant' }, SHELF[0], { id: 'x' }] };
    mountShelf(HOSTED);
    const shelf = await screen.findByTestId('made-for-you-shelf', {}, { timeout: 5000 });
    expect(shelf.querySelectorAll('.mfy-card')).toHaveLength(1);
    expect(within(shelf).getByRole('button', { name: 'Suivre la playlist Signature du soir' })).toBeInTheDocument();
  });

  it('stays hidden when the service cannot be reached', async () => {
    const origin = peer.origin;
    await peer.close();
    const queryClient = mountShelf(HOSTED, origin);
    await settled(queryClient);
    expect(shelfState(queryClient)?.status).toBe('error');
    expect(screen.queryByTestId('made-for-you-shelf')).toBeNull();
  });

  it('is never asked for by the guest of a build without the hosted service', async () => {
    const queryClient = mountShelf(GUEST);
    // An enabled query starts fetching as soon as it is mounted; this one stays idle.
    await waitFor(() => expect(shelfState(queryClient)).toBeDefined());
    expect(shelfState(queryClient)?.fetchStatus).toBe('idle');
    expect(shelfState(queryClient)?.status).toBe('pending');
    expect(peer.requests).toEqual([]);
    expect(screen.queryByTestId('made-for-you-shelf')).toBeNull();
  });
});
