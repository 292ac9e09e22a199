import { render, waitFor } from '@testing-library/react';
import type { ReactNode } from 'react';
import superjson from 'superjson';
import { afterEach, describe, expect, it } from 'vitest';
import { setAccessTokenReader } from '../auth/accessToken';
import { createQueryClient } from '../rpc/queryClient';
import { createRpcClient } from '../rpc/rpcClient';
import { RpcProvider } from '../rpc/RpcProvider';
import { startHttpPeer, type HttpPeer } from '../rpc/testPeers.node';
import type { ShopIdentity } from '../../core/player/shopListening';
import { getDeviceFingerprint } from './deviceFingerprint';
import { useServiceShop } from './useServiceShop';

let peer: HttpPeer | undefined;
let restoreToken: () => void = () => {};
afterEach(async () => {
  restoreToken();
  await peer?.close();
  peer = undefined;
});

/** A service whose `salons.mineCurrent` answers `shop`; it records the procedures asked for. */
async function shopService(shop: unknown) {
  const asked: string[] = [];
  peer = await startHttpPeer((request, res) => {
    const procedures = new URL(request.url ?? '/', 'http://peer').pathname.split('/').pop()!.split(',');
    asked.push(...procedures);
    const body = procedures.map(() => ({ result: { data: superjson.serialize(shop) } }));
    res.writeHead(200, { 'content-type': 'application/json' }).end(JSON.stringify(body));
  });
  const client = createRpcClient({ origin: peer.origin, getToken: () => 'tok' });
  const wrapper = ({ children }: { children: ReactNode }) => (
    <RpcProvider client={client} queryClient={createQueryClient()}>
      {children}
    </RpcProvider>
  );
  return { asked, client, wrapper };
}

/** Renders the hook with the element that asks the service, as the player layer does. */
function renderServiceShop(wrapper: ({ children }: { children: ReactNode }) => ReactNode) {
  const seen: { shop: ShopIdentity | null } = { shop: null };
  function Probe() {
    const { shop, query } = useServiceShop();
    seen.shop = shop;
    return query;
  }
  render(<Probe />, { wrapper });
  return seen;
}

describe('useServiceShop', () => {
  it("is the shop the service names for a signed-in account, with this computer's fingerprint", async () => {
    restoreToken = setAccessTokenReader(() => 'tok');
    const { wrapper } = await shopService({ salonId: 'salon-7', businessProfileId: 'profile-2' });
    const seen = renderServiceShop(wrapper);
    expect(seen.shop).toBeNull();
    const deviceFingerprint = await getDeviceFingerprint();
    await waitFor(() => expect(seen.shop).toEqual({ salonId: 'salon-7', businessProfileId: 'profile-2', deviceFingerprint }));
  });

  it.each([
    { name: 'a signed-in account the service knows no shop for', token: 'tok', answer: { salonId: null }, asks: true },
    { name: 'nobody signed in', token: null, answer: { salonId: 'salon-7' }, asks: false },
  ])('stays null for $name', async ({ token, answer, asks }) => {
    restoreToken = setAccessTokenReader(() => token);
    const { asked, client, wrapper } = await shopService(answer);
    const seen = renderServiceShop(wrapper);
    // The query's code is fetched first when the hook asks; nothing is rendered to ask when it does not.
    if (asks) await waitFor(() => expect(asked).toContain('salons.mineCurrent'));
    // A later call of the same client is answered after any request the hook made.
    await client.query('zones.list');
    expect(asked.includes('salons.mineCurrent')).toBe(asks);
    expect(seen.shop).toBeNull();
  });
});
