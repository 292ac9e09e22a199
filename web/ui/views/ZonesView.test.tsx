// The zones view with the default build's client (no service: local zones only, no request), and
// against a real zone service and a real zone hub on loopback.
import { act, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { toast } from 'sonner';
import WebSocket from 'ws';
import { AuthProvider, type AuthProviderProps } from '../../account/auth/AuthProvider';
import type { HostedAuthClient } from '../../account/auth/hostedClient';
import { createQueryClient } from '../../account/rpc/queryClient';
import { createRpcClient, type RpcClient } from '../../account/rpc/rpcClient';
import { RpcProvider } from '../../account/rpc/RpcProvider';
import { startHub, type Hub } from '../../account/rpc/testPeers.node';
import { peekPendingAnalytics, takePendingAnalytics } from '../../account/usage/trackEvent';
import type { ZoneSocketLike } from '../../account/zones/zoneConnection';
import { useBusinessProfile } from '../../core/business/businessProfile';
import { STORAGE_KEYS } from '../../core/storage/keys';
import { createLocalZone, getLocalZones, reloadLocalZones } from '../../core/zones/localZones';
import { startZoneService, type ZoneService } from '../../account/zones/testing/zoneService';
import { ZonesLayer } from '../shell/serviceLayers';
import { NoticeArea } from '../NoticeArea';
import { ZoneLiveContext, type ZoneLiveSettings } from '../zones/zoneLive';
import ZonesView from './ZonesView';

vi.setConfig({ testTimeout: 20_000 });

const PAGE = { hostname: 'localhost', protocol: 'http:' };
const GUEST: Omit<AuthProviderProps, 'children'> = { config: { authServiceUrl: '', authPublicKey: '' }, page: PAGE };
const SIGNED_OUT: Omit<AuthProviderProps, 'children'> = {
  config: { authServiceUrl: 'http://auth.test', authPublicKey: 'public-key' },
  hostedClient: {
    getSession: async () => null,
    onSessionChange: () => () => {},
    setSession: async () => ({}),
    updatePassword: async () => ({}),
    signOut: async () => {},
    signInWithGoogle: async () => ({}),
  } satisfies HostedAuthClient,
  page: PAGE,
};
const createSocket = (url: string) => new WebSocket(url) as unknown as ZoneSocketLike;

const remoteZone = (id: string, name: string, extra: object = {}) => ({
  id,
  name,
  deviceType: 'web',
  volume: 0.5,
  isPlaying: false,
  currentTrackId: null,
  ...extra,
});

let service: ZoneService | null = null;
let hub: Hub | null = null;

beforeEach(() => {
  reloadLocalZones();
  takePendingAnalytics();
  useBusinessProfile.getState().reset();
});
afterEach(async () => {
  act(() => {
    toast.dismiss();
  });
  await service?.close();
  await hub?.close();
  service = null;
  hub = null;
});

function mount(client: RpcClient = createRpcClient(), { auth = GUEST, live = {} }: { auth?: typeof GUEST; live?: ZoneLiveSettings } = {}) {
  return render(
    <AuthProvider {...auth}>
      <RpcProvider client={client} queryClient={createQueryClient()}>
        <ZonesLayer>
          <ZoneLiveContext.Provider value={live}>
            <ZonesView />
          </ZoneLiveContext.Provider>
        </ZonesLayer>
        <NoticeArea />
      </RpcProvider>
    </AuthProvider>,
  );
}

const card = (name: string) => screen.getByRole('article', { name });
const events = (name: string) =>
  peekPendingAnalytics()
    .filter(([n]) => n === name)
    .map(([, props]) => props);

async function addZone(user: ReturnType<typeof userEvent.setup>, name: string) {
  await user.click(screen.getByRole('button', { name: 'Ajouter une zone' }));
  const field = screen.getByPlaceholderText('Ex: Terrasse, VIP, Cuisine…');
  expect(field).toHaveFocus();
  await user.type(field, `${name}{Enter}`);
}

describe('ZonesView without a service', () => {
  it('creates a local zone, with its badge, and keeps it on this computer', async () => {
    const user = userEvent.setup();
    mount();
    expect(screen.getByRole('heading', { level: 1, name: 'Zones' })).toBeInTheDocument();
    expect(screen.getByText('Gérez vos espaces de diffusion')).toBeInTheDocument();
    expect(screen.getByText('Aucune zone. Cliquez sur "Ajouter une zone" pour commencer.')).toBeInTheDocument();
    expect(screen.queryByText('Chargement des zones…')).not.toBeInTheDocument();

    await addZone(user, '  Terrasse  ');
    expect(await screen.findByText('Zone créée (locale)')).toBeInTheDocument();
    expect(within(card('Terrasse')).getByText('WEB')).toHaveClass('zone-badge', 'zone-badge-web');
    expect(card('Terrasse')).toHaveClass('zone-card', 'zone-card-web');
    expect(within(card('Terrasse')).getByText('Aucun morceau en cours')).toBeInTheDocument();
    expect(screen.queryByPlaceholderText('Ex: Terrasse, VIP, Cuisine…')).not.toBeInTheDocument();
    expect(JSON.parse(localStorage.getItem(STORAGE_KEYS.localZones) ?? '[]')).toMatchObject([{ name: 'Terrasse', isLocal: true }]);
    expect(events('zone_event')).toEqual([{ action: 'create_local' }]);
    // No live connection for a local zone, and no error anywhere.
    expect(screen.queryByText('Reconnexion…')).not.toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Synchroniser ambiances' })).not.toBeInTheDocument();
  });

  it('ignores an empty name and closes the form with "Annuler"', async () => {
    const user = userEvent.setup();
    mount();
    await user.click(screen.getByRole('button', { name: 'Ajouter une zone' }));
    await user.type(screen.getByPlaceholderText('Ex: Terrasse, VIP, Cuisine…'), '   {Enter}');
    expect(getLocalZones()).toEqual([]);
    await user.click(screen.getByRole('button', { name: 'Annuler' }));
    await user.click(screen.getByRole('button', { name: 'Ajouter une zone' }));
    expect(screen.getByPlaceholderText('Ex: Terrasse, VIP, Cuisine…')).toHaveValue('');
  });

  it('renames, keeps the name for a blank one, flips play and sets the volume', async () => {
    const user = userEvent.setup();
    createLocalZone('Bar');
    mount();
    await user.click(screen.getByRole('button', { name: 'Renommer Bar' }));
    const field = screen.getByRole('textbox', { name: 'Nouveau nom de Bar' });
    expect(field).toHaveValue('Bar');
    await user.clear(field);
    await user.type(field, '   {Enter}');
    expect(getLocalZones()[0].name).toBe('Bar');
    expect(screen.queryByRole('textbox', { name: 'Nouveau nom de Bar' })).not.toBeInTheDocument();

    await user.click(screen.getByRole('button', { name: 'Renommer Bar' }));
    await user.clear(screen.getByRole('textbox', { name: 'Nouveau nom de Bar' }));
    await user.type(screen.getByRole('textbox', { name: 'Nouveau nom de Bar' }), 'Bar VIP');
    await user.tab();
    expect(await screen.findByText('Zone renommée')).toBeInTheDocument();
    expect(getLocalZones()[0].name).toBe('Bar VIP');

    const zone = card('Bar VIP');
    await user.click(within(zone).getByRole('button', { name: 'Lecture' }));
    expect(within(zone).getByRole('button', { name: 'Pause' })).toHaveTextContent('En lecture');
    expect(getLocalZones()[0].isPlaying).toBe(true);

    const slider = within(zone).getByRole('slider', { name: 'Volume Bar VIP' });
    expect(slider).toHaveValue('0.7');
    act(() => {
      // A range input takes its value from a change event, as a drag would give it.
      const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')?.set;
      setter?.call(slider, '0.25');
      slider.dispatchEvent(new Event('input', { bubbles: true }));
    });
    expect(within(zone).getByText('25%')).toBeInTheDocument();
    expect(getLocalZones()[0].volume).toBe(0.25);
  });

  it('keeps a zone when the deletion is declined and removes it when confirmed', async () => {
    const user = userEvent.setup();
    createLocalZone('Cuisine');
    mount();
    await user.click(screen.getByRole('button', { name: 'Supprimer Cuisine' }));
    const dialog = screen.getByRole('alertdialog', { name: 'Supprimer cette zone ?' });
    await user.click(within(dialog).getByRole('button', { name: 'Annuler' }));
    expect(card('Cuisine')).toBeInTheDocument();

    await user.click(screen.getByRole('button', { name: 'Supprimer Cuisine' }));
    await user.click(within(screen.getByRole('alertdialog')).getByRole('button', { name: 'Supprimer' }));
    expect(await screen.findByText('Zone supprimée')).toBeInTheDocument();
    expect(screen.queryByRole('article', { name: 'Cuisine' })).not.toBeInTheDocument();
    expect(getLocalZones()).toEqual([]);
    expect(events('zone_event')).toEqual([{ action: 'delete_local' }]);
  });

  it('shows a zone with a 10 000-character or empty name, and labels its controls briefly', () => {
    localStorage.setItem(
      STORAGE_KEYS.localZones,
      JSON.stringify([
        { id: 'long', name: 'N'.repeat(10_000) },
        { id: 'blank', name: '' },
      ]),
    );
    reloadLocalZones();
    mount();
    expect(screen.getByRole('button', { name: `Renommer ${'N'.repeat(59)}…` })).toBeInTheDocument();
    expect(screen.getByRole('heading', { level: 2, name: 'Zone sans nom' })).toBeInTheDocument();
  });

  it('asks a signed-out visitor to sign in', async () => {
    mount(createRpcClient(), { auth: SIGNED_OUT });
    expect(await screen.findByText('Connectez-vous pour gérer vos zones.')).toBeInTheDocument();
    expect(screen.queryByRole('heading', { name: 'Zones' })).not.toBeInTheDocument();
  });
});

describe('ZonesView with a service', () => {
  const client = () => createRpcClient({ origin: service!.origin, getToken: () => 'jeton' });

  it('creates through the service, and falls back to a local zone when it fails', async () => {
    const user = userEvent.setup();
    service = await startZoneService();
    mount(client());
    await screen.findByText('Aucune zone. Cliquez sur "Ajouter une zone" pour commencer.');

    await addZone(user, 'Salle');
    expect(await screen.findByText('Zone créée')).toBeInTheDocument();
    expect(await screen.findByRole('article', { name: 'Salle' })).toBeInTheDocument();
    expect(service.calls).toContainEqual(['zones.create', { name: 'Salle', deviceType: 'web' }]);
    expect(getLocalZones()).toEqual([]);

    service.failures.create = 'quota atteint';
    await addZone(user, 'Terrasse');
    expect(await screen.findByText('Zone créée (locale)')).toBeInTheDocument();
    expect(getLocalZones()).toMatchObject([{ name: 'Terrasse' }]);
    expect(events('zone_event')).toEqual([{ action: 'create' }, { action: 'create_local' }]);
  });

  it('reports the service’s failures with its message and keeps the zone as it was', async () => {
    const user = userEvent.setup();
    service = await startZoneService([remoteZone('r1', 'Salle')]);
    service.failures = { update: 'interdit', delete: 'verrouillée', sync: 'hors ligne' };
    mount(client());
    const zone = await screen.findByRole('article', { name: 'Salle' });
    expect(screen.queryByRole('button', { name: 'Synchroniser ambiances' })).not.toBeInTheDocument();

    await user.click(within(zone).getByRole('button', { name: 'Renommer Salle' }));
    await user.clear(within(zone).getByRole('textbox'));
    await user.type(within(zone).getByRole('textbox'), 'Grande salle{Enter}');
    expect(await screen.findByText('Renommage échoué: interdit')).toBeInTheDocument();
    expect(service.calls.filter(([p]) => p === 'zones.update')).toHaveLength(1);
    // The field stays open with what was typed, and sent once despite Enter then the blur.
    expect(within(zone).getByRole('textbox')).toHaveValue('Grande salle');
    await user.tab();
    await waitFor(() => expect(service!.calls.filter(([p]) => p === 'zones.update')).toHaveLength(2));

    await user.click(within(zone).getByRole('button', { name: 'Lecture' }));
    expect(await screen.findByText('Sync échoué: hors ligne')).toBeInTheDocument();
    expect(service.calls).toContainEqual(['zones.sync', { id: 'r1', command: 'play' }]);
    expect(events('zone_command_sent')).toEqual([{ zoneId: 'r1', type: 'play' }]);

    await user.click(within(zone).getByRole('button', { name: 'Supprimer Salle' }));
    await user.click(within(screen.getByRole('alertdialog')).getByRole('button', { name: 'Supprimer' }));
    expect(await screen.findByText('Suppression échouée: verrouillée')).toBeInTheDocument();
    expect(screen.getByRole('article', { name: 'Salle' })).toBeInTheDocument();
  });

  it('renames, plays and sets the volume through the service, then shows its new list', async () => {
    const user = userEvent.setup();
    service = await startZoneService([remoteZone('r1', 'Salle')]);
    mount(client());
    const zone = await screen.findByRole('article', { name: 'Salle' });
    await user.click(within(zone).getByRole('button', { name: 'Renommer Salle' }));
    await user.clear(within(zone).getByRole('textbox'));
    await user.type(within(zone).getByRole('textbox'), 'Grande salle{Enter}');
    expect(await screen.findByText('Zone renommée')).toBeInTheDocument();
    const renamed = await screen.findByRole('article', { name: 'Grande salle' });
    expect(service.calls).toContainEqual(['zones.update', { id: 'r1', name: 'Grande salle' }]);

    await user.click(within(renamed).getByRole('button', { name: 'Lecture' }));
    await waitFor(() => expect(service!.calls).toContainEqual(['zones.sync', { id: 'r1', command: 'play' }]));

    const slider = within(renamed).getByRole('slider');
    act(() => {
      const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')?.set;
      setter?.call(slider, '0.33');
      slider.dispatchEvent(new Event('input', { bubbles: true }));
    });
    expect(within(renamed).getByText('33%')).toBeInTheDocument();
    await waitFor(() => expect(service!.calls).toContainEqual(['zones.update', { id: 'r1', volume: 0.33 }]));
    expect(getLocalZones()).toEqual([]);
  });

  it('aligns the ambiances of every listed zone, local ones included', async () => {
    const user = userEvent.setup();
    const local = createLocalZone('Cave');
    useBusinessProfile.setState({ businessType: 'bar' });
    service = await startZoneService([remoteZone('r1', 'Salle')]);
    mount(client());
    await screen.findByRole('article', { name: 'Salle' });
    await user.click(screen.getByRole('button', { name: 'Synchroniser ambiances' }));
    expect(await screen.findByText('Ambiances synchronisées sur 2 zones (bar)')).toBeInTheDocument();
    expect(service.calls).toContainEqual(['zones.syncMoodArc', { zoneIds: ['r1', local.id], businessType: 'bar', durationHours: 4 }]);
    expect(events('multi_zone_mood_arc_synced')).toEqual([{ count: 2, businessType: 'bar' }]);
  });

  it('follows the zone live over its record, ignores garbage and shows a lost connection', async () => {
    service = await startZoneService([remoteZone('r1', 'Salle', { volume: 0.5 })]);
    hub = await startHub((socket) => {
      socket.send('{pas du json');
      socket.send(JSON.stringify({ type: 'inconnu', volume: 0 }));
      socket.send(JSON.stringify({ type: 'state', state: { volume: 0.9, isPlaying: true, currentTrackId: 4 } }));
      socket.send(JSON.stringify({ type: 'mood_arc_assigned', playlistId: 'p', energyCurve: [], genres: [], zoneFunction: 'bar' }));
    });
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    mount(client(), { live: { origin: hub.origin, createSocket } });
    const zone = await screen.findByRole('article', { name: 'Salle' });
    await within(zone).findByRole('img', { name: 'WebSocket connecté' });
    await within(zone).findByText('▶ Track #4');
    expect(within(zone).getByText('90%')).toBeInTheDocument();
    expect(within(zone).getByRole('button', { name: 'Pause' })).toHaveTextContent('En lecture');
    expect(within(zone).getByRole('img', { name: 'Ambiance: bar' })).toHaveAttribute('title', 'Ambiance: bar');
    expect(hub.peers[0].url).toMatch(/^\/api\/zones\/r1\/ws\?token=/);
    expect(console.warn).toHaveBeenCalledWith('[useZoneSocket] parse error', expect.any(SyntaxError));

    hub.peers[0].socket.close(1011, 'redémarrage');
    expect(await within(zone).findByText('Reconnexion…')).toBeInTheDocument();
    // The controls still work while the connection is down.
    expect(within(zone).getByRole('button', { name: 'Pause' })).toBeEnabled();
  });
});
