// Field mode as a person uses it, against a real tRPC server on loopback: access, the list in distance or
// name order, the filters, the row menu, the detail sheet with its actions and note.
import { act, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { MemoryRouter, Route, Routes } from '../router';
import { toast } from 'sonner';
import { AuthProvider, type AuthProviderProps } from '../../account/auth/AuthProvider';
import type { HostedAuthClient } from '../../account/auth/hostedClient';
import { startFieldService, type FieldService } from '../../account/field/fieldServicePeer.node';
import type { PositionResult } from '../../account/field/position';
import { createQueryClient } from '../../account/rpc/queryClient';
import { createRpcClient } from '../../account/rpc/rpcClient';
import { RpcProvider } from '../../account/rpc/RpcProvider';
import type { ProspectRecord } from '../../account/rpc/rpcContract';
import { NoticeArea } from '../NoticeArea';
import FieldModeApp from '../views/FieldModeApp';
import { prospectCountText } from './ProspectList';
import './sheetTestEnvironment';

vi.setConfig({ testTimeout: 20_000 });

/** Answers travel through a real server: wait for them longer than the default second. */
const SLOW = { timeout: 5_000 };

// The user stands in Lyon; one degree of latitude is 111 195 m.
const HERE = { latitude: 45.75, longitude: 4.85 };
const north = (meters: number) => ({ latitude: HERE.latitude + meters / 111_195, longitude: HERE.longitude });

const PROSPECTS: ProspectRecord[] = [
  { id: 'p-far', name: 'Zen Spa', lifecycleStage: 'ENGAGED', city: 'Lyon', ...north(12_345) },
  { id: 'p-none', name: 'Atelier Coupe', lifecycleStage: 'CHURNED', city: 'Villeurbanne' },
  {
    id: 'p-near',
    name: 'Coiffure Lou',
    legalName: 'SARL LOU',
    lifecycleStage: 'LEAD',
    city: 'Lyon',
    siret: '12345678900011',
    address: '3 rue des Lilas',
    postalCode: '69002',
    phone: '06 12 34 56 78',
    email: 'lou@example.fr',
    nextActionAt: '2026-12-22T14:30:00',
    ...north(850),
  },
];

/** jsdom lays nothing out; give the virtualised list a phone's list area and 76 px rows. */
function layOutList() {
  const height = (element: Element) =>
    element.classList.contains('prospect-list__scroll') ? 600 : element.classList.contains('prospect-list__item') ? 76 : 0;
  vi.spyOn(Element.prototype, 'clientHeight', 'get').mockImplementation(function (this: Element) {
    return height(this);
  });
  vi.spyOn(HTMLElement.prototype, 'offsetHeight', 'get').mockImplementation(function (this: HTMLElement) {
    return height(this);
  });
  vi.spyOn(Element.prototype, 'clientWidth', 'get').mockReturnValue(390);
  vi.spyOn(HTMLElement.prototype, 'offsetWidth', 'get').mockReturnValue(390);
}

let service: FieldService;
beforeEach(async () => {
  layOutList();
  service = await startFieldService(PROSPECTS.map((p) => ({ ...p })));
});
afterEach(async () => {
  act(() => void toast.dismiss());
  await service.close();
});

const GUEST: Omit<AuthProviderProps, 'children'> = {
  config: { authServiceUrl: '', authPublicKey: '' },
  page: { hostname: 'localhost', protocol: 'http:' },
};

function signedIn(user: Record<string, unknown>): Omit<AuthProviderProps, 'children'> {
  const session = { access_token: 'jeton', user: { id: 'u1', ...user } };
  const client: HostedAuthClient = {
    getSession: async () => session,
    onSessionChange: () => () => {},
    setSession: async () => ({}),
    updatePassword: async () => ({}),
    signOut: async () => {},
    signInWithGoogle: async () => ({}),
  };
  return {
    config: { authServiceUrl: 'http://auth.test', authPublicKey: 'cle' },
    hostedClient: client,
    page: { hostname: 'localhost', protocol: 'http:' },
  };
}

function mount({
  auth = GUEST,
  serviceConfigured = true,
  locate = async (): Promise<PositionResult> => ({ ok: true, position: HERE }),
}: { auth?: Omit<AuthProviderProps, 'children'>; serviceConfigured?: boolean; locate?: () => Promise<PositionResult> } = {}) {
  const client = createRpcClient({ origin: service.origin, getToken: () => 'jeton' });
  render(
    <MemoryRouter initialEntries={['/field']}>
      <AuthProvider {...auth}>
        <RpcProvider client={client} queryClient={createQueryClient()}>
          <Routes>
            <Route path="/field" element={<FieldModeApp serviceConfigured={serviceConfigured} locate={locate} quickAdd={{ locate }} />} />
            <Route path="/login" element={<p>Page de connexion</p>} />
            <Route path="/" element={<p>Accueil boutique</p>} />
          </Routes>
          <NoticeArea />
        </RpcProvider>
      </AuthProvider>
    </MemoryRouter>,
  );
}

const rowNames = () => screen.getAllByTestId('prospect-row').map((row) => row.getAttribute('aria-label'));

describe('access', () => {
  it('says plainly that a build without the hosted service has no field mode, and asks nothing', async () => {
    mount({ serviceConfigured: false });
    expect(await screen.findByRole('heading', { name: 'Mode terrain indisponible' }, SLOW)).toBeInTheDocument();
    expect(screen.queryByTestId('field-bottom-tabs')).toBeNull();
    expect(service.calls).toEqual([]);
  });

  it.each([
    ['a shop user goes home', { email: 'patron@cafe.fr', app_metadata: { role: 'owner' } }, 'Accueil boutique'],
    ['an administrator gets in', { email: 'a@calmeria.fr', app_metadata: { role: 'admin' } }, null],
  ])('%s', async (_case, user, elsewhere) => {
    mount({ auth: signedIn(user) });
    if (elsewhere) expect(await screen.findByText(elsewhere)).toBeInTheDocument();
    else expect(await screen.findByTestId('field-bottom-tabs')).toBeInTheDocument();
  });
});

describe('prospect list', () => {
  it('lists the nearest first with distances, those without coordinates last', async () => {
    mount();
    await waitFor(() => expect(rowNames()).toEqual(['Coiffure Lou — Lead', 'Zen Spa — Engagé', 'Atelier Coupe — Perdu']), SLOW);
    const rows = screen.getAllByTestId('prospect-row');
    expect(rows[0]).toHaveTextContent('Lyon · 850m · 123456789');
    expect(rows[1]).toHaveTextContent('Lyon · 12.3km');
    expect(rows[2]).toHaveTextContent('Villeurbanne');
    expect(rows[2]).not.toHaveTextContent('km');
    expect(screen.getByText('3 prospects · triés par distance')).toBeInTheDocument();
  });

  it('sorts by name and says why when the position is refused', async () => {
    mount({ locate: async () => ({ ok: false, reason: 'denied' }) });
    await waitFor(() => expect(rowNames()).toEqual(['Atelier Coupe — Perdu', 'Coiffure Lou — Lead', 'Zen Spa — Engagé']), SLOW);
    expect(screen.getByText('Accès à la position refusé : prospects triés par nom.')).toBeInTheDocument();
    expect(screen.getAllByTestId('prospect-row')[1]).not.toHaveTextContent('850m');
  });

  it('filters "Churn" through the service, and says when a stage has nobody', async () => {
    const user = userEvent.setup();
    mount();
    await screen.findAllByTestId('prospect-row', {}, SLOW);
    const filters = screen.getByRole('group', { name: 'Filtrer par statut' });
    await user.click(within(filters).getByRole('button', { name: 'Churn' }));
    await waitFor(() => expect(rowNames()).toEqual(['Atelier Coupe — Perdu']), SLOW);
    expect(within(filters).getByRole('button', { name: 'Churn' })).toHaveAttribute('aria-pressed', 'true');
    expect(service.callsTo('salons.list')).toContainEqual({ limit: 200, lifecycleStage: 'CHURNED' });
    expect(screen.getByText('1 prospect · triés par distance')).toBeInTheDocument();
    await user.click(within(filters).getByRole('button', { name: 'Trial' }));
    expect(await screen.findByText('Aucun prospect dans ce statut.', {}, SLOW)).toBeInTheDocument();
  });

  it('files "boss absent" from the row menu', async () => {
    const user = userEvent.setup();
    mount();
    await screen.findAllByTestId('prospect-row', {}, SLOW);
    await user.click(within(screen.getAllByTestId('prospect-row')[0]).getByRole('button', { name: "Plus d'actions" }));
    const menu = screen.getByRole('menu', { name: 'Actions sur ce prospect' });
    expect(screen.queryByRole('dialog', { name: 'Détail prospect' })).toBeNull();
    await user.click(within(menu).getByRole('menuitem', { name: 'Patron absent ✗' }));
    expect(await screen.findByText('Coiffure Lou — Patron absent, à revisiter', {}, SLOW)).toBeInTheDocument();
    expect(service.callsTo('salons.confirmStatus')).toEqual([{ salonId: 'p-near', status: 'E_BOSS_ABSENT_REVISIT' }]);
    expect(screen.queryByRole('menu')).toBeNull();
  });
});

describe('detail sheet', () => {
  it('shows the contact data and history, logs a visit and saves a note', async () => {
    const user = userEvent.setup();
    service.activities.set('p-near', [
      { id: 'a1', channel: 'CALL_OUT', subject: 'Premier appel', createdAt: '2026-12-10T09:05:00' },
      { id: 'a2', channel: 'FAX', body: 'Télécopie', createdAt: '2026-12-11T10:00:00' },
    ]);
    mount();
    await user.click((await screen.findAllByTestId('prospect-row', {}, SLOW))[0]);
    const sheet = await screen.findByRole('dialog', { name: 'Détail prospect' }, SLOW);
    expect(await within(sheet).findByRole('heading', { name: 'Coiffure Lou' }, SLOW)).toBeInTheDocument();
    expect(within(sheet).getByText('3 rue des Lilas, Lyon, 69002')).toBeInTheDocument();
    expect(within(sheet).getByText('06 12 34 56 78')).toBeInTheDocument();
    expect(within(sheet).getByRole('link', { name: /Appeler/ })).toHaveAttribute('href', 'tel:0612345678');
    expect(
      within(sheet)
        .getByRole('link', { name: /Itinéraire/ })
        .getAttribute('href'),
    ).toMatch(/^geo:45\.757\d*,4\.85\?q=Coiffure%20Lou$/);
    expect(within(sheet).getByRole('button', { name: 'RDV — Sprint 5' })).toBeDisabled();
    expect(await within(sheet).findByText('Premier appel', {}, SLOW)).toBeInTheDocument();
    expect(within(sheet).getByText('Télécopie').previousSibling).toHaveTextContent('·');

    await user.click(within(sheet).getByRole('button', { name: /Marquer visité/ }));
    expect(await screen.findByText('Visite enregistrée', {}, SLOW)).toBeInTheDocument();
    await waitFor(
      () => expect(service.callsTo('crmActivities.logD2DVisit')).toEqual([{ salonId: 'p-near', subject: 'Visite D2D enregistrée' }]),
      SLOW,
    );

    const note = within(sheet).getByPlaceholderText('Ajouter une note…');
    expect(within(sheet).getByRole('button', { name: 'Sauvegarder la note' })).toBeDisabled();
    await user.type(note, '  Rappeler lundi ');
    await user.click(within(sheet).getByRole('button', { name: 'Sauvegarder la note' }));
    expect(await screen.findByText('Note enregistrée', {}, SLOW)).toBeInTheDocument();
    expect(service.callsTo('crmActivities.createNote')).toEqual([{ salonId: 'p-near', body: 'Rappeler lundi' }]);
    expect(note).toHaveValue('');
  });

  it('keeps the note when saving fails', async () => {
    const user = userEvent.setup();
    service.failing.set('crmActivities.createNote', 'Refusé');
    mount();
    await user.click((await screen.findAllByTestId('prospect-row', {}, SLOW))[0]);
    const sheet = await screen.findByRole('dialog', { name: 'Détail prospect' }, SLOW);
    const note = await within(sheet).findByPlaceholderText('Ajouter une note…', {}, SLOW);
    await user.type(note, 'Vu');
    await user.click(within(sheet).getByRole('button', { name: 'Sauvegarder la note' }));
    expect(await screen.findByText('Erreur lors de la sauvegarde', {}, SLOW)).toBeInTheDocument();
    expect(note).toHaveValue('Vu');
  });
});

describe('tabs and profile', () => {
  it('shows the placeholders and the keep-awake switch', async () => {
    const user = userEvent.setup();
    mount();
    const tabs = await screen.findByTestId('field-bottom-tabs');
    expect(
      within(tabs)
        .getAllByRole('tab')
        .map((tab) => tab.textContent),
    ).toEqual(['Carte', 'Liste', 'Inbox', 'Profil']);
    await user.click(within(tabs).getByRole('tab', { name: 'Carte' }));
    expect(screen.getByText('Vue Carte — Sprint 3 (MapView)')).toBeInTheDocument();
    await user.click(within(tabs).getByRole('tab', { name: 'Inbox' }));
    expect(screen.getByText('Inbox — Sprint 6')).toBeInTheDocument();
    await user.click(within(tabs).getByRole('tab', { name: 'Profil' }));
    const toggle = screen.getByRole('switch', { name: 'Écran allumé pendant la tournée' });
    expect(toggle).toHaveAttribute('aria-checked', 'true');
    expect(toggle).toHaveTextContent('ON');
    await user.click(toggle);
    expect(toggle).toHaveAttribute('aria-checked', 'false');
    expect(toggle).toHaveTextContent('OFF');
    expect(screen.getByRole('button', { name: 'Ajouter un prospect' })).toBeInTheDocument();
  });
});

describe('prospectCountText', () => {
  it.each([
    [1, 'distance', '1 prospect · triés par distance'],
    [2, 'service', '2 prospects'],
    [0, 'name', '0 prospects · triés par nom'],
  ] as const)('%d, %s', (count, order, text) => {
    expect(prospectCountText(count, order)).toBe(text);
  });
});
