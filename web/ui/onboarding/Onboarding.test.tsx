import { act, configure, fireEvent, render, screen, within } from '@testing-library/react';
import type { RpcClient } from '../../account/rpc/rpcClient';
import { createRpcClient } from '../../account/rpc/rpcClient';
import { RpcProvider } from '../../account/rpc/RpcProvider';
import { useBusinessProfile } from '../../core/business/businessProfile';
import { NOTICES } from '../../core/notices/notices';
import { ONBOARDING_NOTICES } from '../../core/onboarding/onboardingNotices';
import { SettingsProvider, useSettingsContext } from '../../core/settings/SettingsProvider';
import { usePlayerStore } from '../../core/stores/playerStore';
import { useUIStore } from '../../core/stores/uiStore';
import { setUsageEventSink } from '../../core/usage/recorder';
import { Onboarding } from './Onboarding';
import { waitUntil } from '../../test/waitUntil';

vi.setConfig({ testTimeout: 30_000 });
// Each step leaves with a short animation before the next one comes in.
configure({ asyncUtilTimeout: 5000 });

const auth = vi.hoisted(() => ({ user: null as { id: string; email: string } | null, isGuest: true }));
vi.mock('../../account/auth/AuthProvider', async (importOriginal) => ({
  ...(await importOriginal<typeof import('../../account/auth/AuthProvider')>()),
  useAuth: () => auth,
}));

const offline: RpcClient = {
  query: () => Promise.reject(new Error('hors ligne')),
  mutate: () => Promise.reject(new Error('hors ligne')),
};

function Flags() {
  const { showOnboarding, userPrefs } = useSettingsContext();
  return <output data-testid="flags">{JSON.stringify({ showOnboarding, userPrefs })}</output>;
}

function renderOnboarding(client: RpcClient = offline) {
  return render(
    <RpcProvider client={client}>
      <SettingsProvider>
        <Flags />
        <Onboarding />
      </SettingsProvider>
    </RpcProvider>,
  );
}

const dialog = () => screen.getByRole('dialog', { name: 'Bienvenue sur Calmeria' });
const flags = () => JSON.parse(screen.getByTestId('flags').textContent ?? '{}');

beforeEach(() => {
  auth.user = { id: 'guest', email: 'invite@calmeria.fr' };
  auth.isGuest = true;
  vi.spyOn(NOTICES, 'onboardingComplete').mockImplementation(() => {});
});

afterEach(() => {
  useBusinessProfile.getState().reset();
  useUIStore.getState().resetUIStore();
  usePlayerStore.getState().resetPlayerStore();
});

describe('Onboarding', () => {
  it('goes from the business card straight to the ambiances, and takes at most three of them', async () => {
    renderOnboarding();
    fireEvent.click(within(dialog()).getByRole('button', { name: 'Spa' }));
    await screen.findByRole('heading', { name: 'Quelle ambiance vous ressemble ?' });
    const next = screen.getByRole('button', { name: 'Continuer →' });
    expect(next).toBeDisabled();
    for (const mood of ['Chill', 'Cosy', 'Festif', 'Trendy']) fireEvent.click(screen.getByRole('button', { name: mood }));
    expect(screen.getByText('3/3 sélectionnées')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Trendy' })).toHaveAttribute('aria-pressed', 'false');
    expect(next).toBeEnabled();
  });

  it('"Passer" at the energy step completes as a restaurant that takes both, marked as recommended', async () => {
    const events: string[] = [];
    const stop = setUsageEventSink((name) => events.push(name));
    renderOnboarding();
    fireEvent.click(within(dialog()).getByRole('button', { name: 'Bar' }));
    fireEvent.click(await screen.findByRole('button', { name: 'Chill' }));
    fireEvent.click(screen.getByRole('button', { name: 'Continuer →' }));
    await screen.findByRole('heading', { name: 'Quelle énergie au quotidien ?' });
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Passer' })));

    await waitUntil(() => expect(flags().showOnboarding).toBe(false));
    expect(flags().userPrefs).toMatchObject({ businessType: 'bar', moods: ['chill'], lyricsPreference: 'both', energyLevel: 'equilibre' });
    expect(JSON.parse(localStorage.getItem('calmeria:onboarded')!)).toMatchObject({ businessType: 'bar', moods: ['chill'] });
    expect(useBusinessProfile.getState()).toMatchObject({
      businessType: 'bar',
      lyricsPreference: 'both',
      sourceMetadata: { businessType: 'user_explicit', lyricsPreference: 'recommended_default', energyLevel: 'recommended_default' },
    });
    expect(useUIStore.getState().startPlayerTour).toBe(true);
    // Offline, the failure of the preferences call is recorded; the onboarding goes on.
    expect(events).toContain('user_preferences_sync_failed');
    stop();
  });

  it('"Passer" on the first step chooses restaurant', async () => {
    renderOnboarding();
    await act(async () => fireEvent.click(within(dialog()).getByRole('button', { name: 'Passer' })));
    await waitUntil(() => expect(flags().showOnboarding).toBe(false));
    expect(useBusinessProfile.getState().businessType).toBe('restaurant');
    expect(useBusinessProfile.getState().sourceMetadata.businessType).toBe('recommended_default');
  });

  async function reachIdentityStep() {
    fireEvent.click(within(dialog()).getByRole('button', { name: 'Hôtel' }));
    fireEvent.click(await screen.findByRole('button', { name: 'Cosy' }));
    fireEvent.click(screen.getByRole('button', { name: 'Continuer →' }));
    await screen.findByRole('heading', { name: 'Quelle énergie au quotidien ?' });
    fireEvent.click(screen.getByRole('button', { name: 'Continuer →' }));
    fireEvent.click(await screen.findByRole('button', { name: /Les deux me vont/ }));
    fireEvent.click(screen.getByRole('button', { name: 'Continuer →' }));
    await screen.findByRole('heading', { name: 'Une ambiance qui évolue ?' });
    fireEvent.click(screen.getByRole('button', { name: 'Continuer →' }));
    fireEvent.click(await screen.findByRole('button', { name: 'Tout me va →' }));
    await screen.findByRole('heading', { name: "Plus qu'une étape — votre Certificat de diffusion" });
  }

  it('refuses "Passer" at the identity step for a signed-in account', async () => {
    auth.user = { id: 'u1', email: 'patron@hotel.fr' };
    auth.isGuest = false;
    const refused = vi.spyOn(ONBOARDING_NOTICES, 'identityStepRequired').mockImplementation(() => {});
    renderOnboarding();
    await reachIdentityStep();
    fireEvent.click(screen.getByRole('button', { name: 'Passer' }));
    expect(refused).toHaveBeenCalledTimes(1);
    expect(screen.getByRole('heading', { name: "Plus qu'une étape — votre Certificat de diffusion" })).toBeInTheDocument();
    expect(flags().showOnboarding).toBe(true);
    expect(localStorage.getItem('calmeria:onboarded')).toBeNull();
  });

  it('lets the guest pass the identity step', async () => {
    const refused = vi.spyOn(ONBOARDING_NOTICES, 'identityStepRequired').mockImplementation(() => {});
    renderOnboarding();
    await reachIdentityStep();
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Passer' })));
    await waitUntil(() => expect(flags().showOnboarding).toBe(false));
    expect(refused).not.toHaveBeenCalled();
    expect(useBusinessProfile.getState().businessType).toBe('hotel');
  });

  it('checks the SIRET, sends the identity without spaces and moves to the cascade', async () => {
    const calls: { path: string; input: unknown }[] = [];
    const client: RpcClient = {
      query: () => Promise.resolve({ legalName: 'SAS Grand Hôtel', gerantName: 'Luc Martin', siret: null }) as never,
      mutate: ((path: string, input: unknown) => {
        calls.push({ path, input });
        return path === 'playlists.generateMadeForYou' ? Promise.resolve({ playlists: [] }) : Promise.resolve({ ok: true });
      }) as never,
    };
    vi.spyOn(ONBOARDING_NOTICES, 'identitySyncPending').mockImplementation(() => {});
    renderOnboarding(client);
    await reachIdentityStep();
    // The service's profile fills the fields once.
    expect(await screen.findByDisplayValue('SAS Grand Hôtel')).toBeInTheDocument();
    expect(screen.getByLabelText('Nom du gérant / représentant')).toHaveValue('Luc Martin');
    fireEvent.change(screen.getByLabelText("Adresse de l'établissement"), { target: { value: ' 1 place du Port ' } });
    const siret = screen.getByLabelText('SIRET');
    expect(siret).toHaveAttribute('inputmode', 'numeric');
    expect(siret).toHaveAttribute('maxlength', '17');
    fireEvent.change(siret, { target: { value: '123 456 789 0123' } });
    expect(screen.getByText('Le SIRET doit contenir exactement 14 chiffres')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Continuer →' })).toBeDisabled();
    fireEvent.change(siret, { target: { value: '123 456 789 01234' } });
    expect(screen.queryByText('Le SIRET doit contenir exactement 14 chiffres')).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Continuer →' }));

    expect(await screen.findByText('Analyse de votre Hôtel…')).toBeInTheDocument();
    const identity = {
      legalName: 'SAS Grand Hôtel',
      siret: '12345678901234',
      representativeName: 'Luc Martin',
      address: '1 place du Port',
      sonorizedZones: '',
    };
    await waitUntil(() =>
      expect(calls.map((call) => call.path).sort()).toEqual([
        'businessProfile.setEstablishmentIdentity',
        'playlists.generateMadeForYou',
        'userPreferences.set',
      ]),
    );
    expect(calls.find((call) => call.path === 'businessProfile.setEstablishmentIdentity')?.input).toEqual(identity);
    await waitUntil(() => expect(localStorage.getItem('calmeria:identity-pending')).toBeNull());
    expect(await screen.findByRole('heading', { name: 'Presque prêt…' }, { timeout: 6000 })).toBeInTheDocument();
  });

  it('without a service, ends on eight playlists made on this computer from the answers', async () => {
    vi.stubGlobal('fetch', () => Promise.reject(new Error('no request may be made')));
    try {
      renderOnboarding(createRpcClient({ origin: null }));
      await reachIdentityStep();
      fireEvent.change(screen.getByLabelText('Raison sociale'), { target: { value: 'SAS Grand Hôtel' } });
      fireEvent.change(screen.getByLabelText('SIRET'), { target: { value: '12345678901234' } });
      fireEvent.change(screen.getByLabelText('Nom du gérant / représentant'), { target: { value: 'Luc Martin' } });
      fireEvent.change(screen.getByLabelText("Adresse de l'établissement"), { target: { value: '1 place du Port' } });
      fireEvent.click(screen.getByRole('button', { name: 'Continuer →' }));

      expect(await screen.findByRole('heading', { name: 'Voici 8 playlists faites pour vous' }, { timeout: 6000 })).toBeInTheDocument();
      expect(screen.queryByRole('heading', { name: 'Presque prêt…' })).toBeNull();
      const cards = [...document.querySelectorAll('.cascade-card')];
      expect(cards).toHaveLength(8);
      expect(cards[0].querySelector('.cascade-card__badge')).toHaveTextContent('Signature');
      expect(cards[0].querySelector('.cascade-card__name')).toHaveTextContent('Signature — votre hôtel');
      expect(cards.map((card) => card.querySelector('.cascade-card__badge')!.textContent)).toEqual(
        expect.arrayContaining(['Matin', 'Après-midi', 'Soir', 'Découvertes', 'Surprise', 'Heures Creuses']),
      );
    } finally {
      vi.unstubAllGlobals();
    }
  });
});
