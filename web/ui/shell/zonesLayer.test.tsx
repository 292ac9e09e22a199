// The zones provider, as the shell wires it, against a real zone service on loopback, and with the default build's client,
// which has no service at all.
import { act, render, renderHook, waitFor } from '@testing-library/react';
import type { ReactNode } from 'react';
import { AuthProvider, type AuthProviderProps } from '../../account/auth/AuthProvider';
import type { HostedAuthClient } from '../../account/auth/hostedClient';
import { createQueryClient } from '../../account/rpc/queryClient';
import { createRpcClient, type RpcClient } from '../../account/rpc/rpcClient';
import { RpcProvider } from '../../account/rpc/RpcProvider';
import { startZoneService, type ZoneService } from '../../account/zones/testing/zoneService';
import { STORAGE_KEYS } from '../../core/storage/keys';
import { createLocalZone, reloadLocalZones } from '../../core/zones/localZones';
import { useZones } from '../../core/zones/ZonesProvider';
import { ZonesLayer } from './serviceLayers';

vi.setConfig({ testTimeout: 15_000 });

const PAGE = { hostname: 'localhost', protocol: 'http:' };
const GUEST: Omit<AuthProviderProps, 'children'> = { config: { authServiceUrl: '', authPublicKey: '' }, page: PAGE };

function signedOutClient(): HostedAuthClient {
  return {
    getSession: async () => null,
    onSessionChange: () => () => {},
    setSession: async () => ({}),
    updatePassword: async () => ({}),
    signOut: async () => {},
    signInWithGoogle: async () => ({}),
  };
}
const SIGNED_OUT: Omit<AuthProviderProps, 'children'> = {
  config: { authServiceUrl: 'http://auth.test', authPublicKey: 'public-key' },
  hostedClient: signedOutClient(),
  page: PAGE,
};

const remoteZone = (id: string, name: string) => ({ id, name, deviceType: 'web', volume: 0.4, isPlaying: true, currentTrackId: 3 });

let service: ZoneService | null = null;
beforeEach(() => reloadLocalZones());
afterEach(async () => {
  await service?.close();
  service = null;
});

function mount(client: RpcClient, auth = GUEST) {
  const wrapper = ({ children }: { children: ReactNode }) => (
    <AuthProvider {...auth}>
      <RpcProvider client={client} queryClient={createQueryClient()}>
        <ZonesLayer>{children}</ZonesLayer>
      </RpcProvider>
    </AuthProvider>
  );
  return renderHook(() => useZones(), { wrapper });
}

describe('ZonesProvider', () => {
  it('names itself when used outside', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    function Probe() {
      useZones();
      return null;
    }
    expect(() => render(<Probe />)).toThrow('useZones must be inside ZonesProvider');
  });

  it('without a service lists the local zones at once and asks nothing', () => {
    const terrasse = createLocalZone('Terrasse');
    const client = createRpcClient();
    const query = vi.spyOn(client, 'query');
    const { result } = mount(client);
    expect(result.current).toMatchObject({ zones: [terrasse], isLoading: false, serviceAvailable: false });
    expect(query).not.toHaveBeenCalled();
  });

  it('with a service lists its zones first, then the local zones it does not list', async () => {
    const local = createLocalZone('Cuisine');
    service = await startZoneService([remoteZone('r1', 'Salle'), remoteZone(local.id, 'Cuisine (service)')]);
    const second = createLocalZone('Cave');
    const { result } = mount(createRpcClient({ origin: service.origin, getToken: () => 'jeton' }));
    expect(result.current.isLoading).toBe(true);
    await waitFor(() => expect(result.current.isLoading).toBe(false));
    expect(result.current.zones.map((z) => [z.id, z.name, z.isLocal ?? false])).toEqual([
      ['r1', 'Salle', false],
      [local.id, 'Cuisine (service)', false],
      [second.id, 'Cave', true],
    ]);
  });

  it.each([
    ['fails', (s: ZoneService) => (s.failures.list = 'panne')],
    ['answers garbage', (s: ZoneService) => (s.listAnswer = { zones: 'pas une liste' })],
  ])('falls back to the local zones when the service %s, without retrying', async (_label, breakIt) => {
    const local = createLocalZone('Terrasse');
    service = await startZoneService([remoteZone('r1', 'Salle')]);
    breakIt(service);
    const { result } = mount(createRpcClient({ origin: service.origin, getToken: () => 'jeton' }));
    await waitFor(() => expect(result.current.isLoading).toBe(false));
    expect(result.current.zones).toEqual([local]);
    // A retry would keep the list loading for its delay and ask a second time.
    expect(service.calls.filter(([path]) => path === 'zones.list')).toHaveLength(1);
  });

  it('asks nothing while nobody is signed in', async () => {
    service = await startZoneService([remoteZone('r1', 'Salle')]);
    const { result } = mount(createRpcClient({ origin: service.origin, getToken: () => null }), SIGNED_OUT);
    await waitFor(() => expect(result.current.serviceAvailable).toBe(false));
    expect(result.current.zones).toEqual([]);
    expect(service.peer.requests).toHaveLength(0);
  });

  it('restores, stores and removes the current zone id', () => {
    const zone = createLocalZone('Terrasse');
    localStorage.setItem(STORAGE_KEYS.currentZoneId, zone.id);
    const { result } = mount(createRpcClient());
    expect(result.current.currentZone).toEqual(zone);

    act(() => result.current.setCurrentZoneId('inconnue'));
    expect(localStorage.getItem(STORAGE_KEYS.currentZoneId)).toBe('inconnue');
    expect(result.current.currentZone).toBeNull();

    act(() => result.current.setCurrentZoneId(null));
    expect(localStorage.getItem(STORAGE_KEYS.currentZoneId)).toBeNull();
    expect(result.current.currentZoneId).toBeNull();
  });
});
