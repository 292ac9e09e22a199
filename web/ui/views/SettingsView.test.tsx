import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { MemoryRouter } from '../router';
import type { AudioEngine } from '../../core/audio/AudioEngine';
import { useAudioGraph } from '../../core/audio/AudioGraphContext';
import { EQ_PRESETS } from '../../core/audio/equalizer';
import { resetEqualizerStateForTests } from '../../core/audio/useEqualizer';
import { useBusinessProfile } from '../../core/business/businessProfile';
import { PlayerDecks } from '../../core/player/PlayerDecks';
import { DEFAULT_SETTINGS } from '../../core/settings/settings';
import { setUsageEventSink } from '../../core/usage/recorder';
import { installFakeHost, type FakeHost } from '../../bridge/testing/fakeHost';
import { AppProviders } from '../App';
import { NoticeArea } from '../NoticeArea';
import SettingsView from './SettingsView';
import { postAutostartEvent } from '../../account/usage/autostartEvent';

vi.mock('../../account/usage/autostartEvent', () => ({ postAutostartEvent: vi.fn(async () => {}) }));

vi.setConfig({ testTimeout: 20_000 });

/** Keeps the application's audio engine where the tests can ask it what it will do. */
let engineSeen: AudioEngine | null = null;
function EngineProbe() {
  const { engine } = useAudioGraph();
  engineSeen = engine;
  return null;
}

function renderSettings({ desktop = false } = {}) {
  return render(
    <MemoryRouter initialEntries={['/settings']}>
      <AppProviders>
        <PlayerDecks />
        <EngineProbe />
        <SettingsView desktop={desktop} />
        <NoticeArea />
      </AppProviders>
    </MemoryRouter>,
  );
}

function storedSettings() {
  return JSON.parse(localStorage.getItem('calmeria:settings') ?? 'null');
}

const section = (name: string) => screen.getByRole('region', { name });

beforeEach(() => {
  resetEqualizerStateForTests();
  engineSeen = null;
});

afterEach(() => {
  resetEqualizerStateForTests();
  useBusinessProfile.getState().reset();
  document.documentElement.removeAttribute('data-theme');
  document.documentElement.removeAttribute('style');
});

describe('SettingsView', () => {
  it('hands the crossfade to the engine, which keeps its own half-second minimum', async () => {
    renderSettings();
    await waitFor(() => expect(engineSeen?.crossfadeDuration).toBe(3));
    const slider = screen.getByLabelText('Crossfade : 3s');
    for (const [value, engineSeconds] of [
      ['0', 0.5],
      ['12', 12],
      ['5', 5],
    ] as const) {
      fireEvent.change(slider, { target: { value } });
      expect(screen.getByText(`Crossfade : ${value}s`)).toBeInTheDocument();
      expect(storedSettings().crossfadeDuration).toBe(Number(value));
      expect(engineSeen?.crossfadeDuration).toBe(engineSeconds);
    }
  });

  it('applies the accent and the theme to the whole document at once', () => {
    renderSettings();
    expect(document.documentElement).toHaveAttribute('data-theme', 'dark'); // auto, system in dark mode
    const appearance = section('Apparence');
    fireEvent.click(within(appearance).getByRole('button', { name: 'Couleur #10b981' }));
    const style = document.documentElement.style;
    expect(style.getPropertyValue('--accent')).toBe('#10b981');
    expect(style.getPropertyValue('--accent-hover')).toBe('#009b63');
    expect(style.getPropertyValue('--accent-light')).toBe('#2ed79f');
    expect(within(appearance).getByRole('button', { name: 'Couleur #10b981' })).toHaveClass('active');
    expect(within(appearance).getByRole('button', { name: 'Couleur #e8a87c' })).not.toHaveClass('active');

    fireEvent.change(within(appearance).getByLabelText('Thème'), { target: { value: 'light' } });
    expect(document.documentElement).toHaveAttribute('data-theme', 'light');
    expect(storedSettings()).toMatchObject({ theme: 'light', accentColor: '#10b981' });
  });

  it('stores normalisation, default volume and notifications as they change', () => {
    renderSettings();
    fireEvent.click(screen.getByLabelText('Normalisation du volume (LUFS)'));
    fireEvent.change(screen.getByLabelText('Volume par défaut : 80%'), { target: { value: '0.35' } });
    expect(screen.getByText('Volume par défaut : 35%')).toBeInTheDocument();
    fireEvent.click(screen.getByLabelText(/Activer les notifications/));
    expect(storedSettings()).toMatchObject({ volumeNormalization: true, defaultVolume: 0.35, notifications: false });
  });

  it('an equaliser preset stores its ten gains; a moved band turns it custom and keeps the others', () => {
    renderSettings();
    const preset = screen.getByLabelText('Preset :');
    expect(preset).toHaveValue('flat');
    expect(
      within(preset)
        .getAllByRole('option')
        .map((o) => o.textContent),
    ).toEqual(['Flat', 'Cafe', 'Restaurant', 'Bar']);

    fireEvent.change(preset, { target: { value: 'bar' } });
    expect(JSON.parse(localStorage.getItem('calmeria:eq-bands')!)).toEqual(EQ_PRESETS.bar);
    expect(localStorage.getItem('calmeria:eq-preset')).toBe('bar');
    expect(screen.getByLabelText('32Hz: +5 dB')).toHaveValue('5');

    fireEvent.change(screen.getByLabelText('1kHz: 0 dB'), { target: { value: '3.5' } });
    expect(screen.getByText('+3.5dB')).toBeInTheDocument();
    expect(screen.getByLabelText('1kHz: +3.5 dB')).toBeInTheDocument();
    expect(preset).toHaveValue('custom');
    expect(screen.getByRole('option', { name: 'Personnalisé' })).toBeInTheDocument();
    const expected: number[] = [...EQ_PRESETS.bar];
    expected[5] = 3.5;
    expect(JSON.parse(localStorage.getItem('calmeria:eq-bands')!)).toEqual(expected);
    expect(localStorage.getItem('calmeria:eq-preset')).toBe('custom');

    fireEvent.click(screen.getByRole('button', { name: "Réinitialiser l'égaliseur (flat)" }));
    expect(JSON.parse(localStorage.getItem('calmeria:eq-bands')!)).toEqual(EQ_PRESETS.flat);
    expect(preset).toHaveValue('flat');
    expect(screen.queryByRole('option', { name: 'Personnalisé' })).not.toBeInTheDocument();
  });

  it('labels the bands from 32Hz to 16kHz, negative gains without a sign', () => {
    localStorage.setItem('calmeria:eq-bands', JSON.stringify([-1.5, 0, 0, 0, 0, 0, 0, 0, 0, 0]));
    localStorage.setItem('calmeria:eq-preset', 'custom');
    renderSettings();
    const bands = screen.getByRole('group', { name: 'Bandes de fréquence' });
    expect(
      within(bands)
        .getAllByText(/Hz$/)
        .map((el) => el.textContent),
    ).toEqual(['32Hz', '64Hz', '125Hz', '250Hz', '500Hz', '1kHz', '2kHz', '4kHz', '8kHz', '16kHz']);
    expect(within(bands).getByText('-1.5dB')).toBeInTheDocument();
    expect(within(bands).getByLabelText('32Hz: -1.5 dB')).toHaveValue('-1.5');
    expect(screen.getByLabelText('Preset :')).toHaveValue('custom');
  });

  it('a new business type is recorded, stored and written to the business profile', () => {
    const events: [string, unknown][] = [];
    const stop = setUsageEventSink((name, props) => events.push([name, props]));
    renderSettings();
    const business = section('Profil business');
    fireEvent.change(within(business).getByLabelText('Nom du commerce'), { target: { value: 'Le Zinc' } });
    fireEvent.change(within(business).getByLabelText('Type'), { target: { value: 'office' } });
    fireEvent.change(within(business).getByLabelText('Adresse'), { target: { value: '3 rue Haute' } });
    stop();
    expect(events.filter(([name]) => name === 'business_changed')).toEqual([['business_changed', { from: 'restaurant', to: 'office' }]]);
    expect(useBusinessProfile.getState().businessType).toBe('office');
    expect(storedSettings().business).toEqual({ name: 'Le Zinc', type: 'office', address: '3 rue Haute' });
    expect(within(business).getByLabelText('Type')).toHaveDisplayValue('Bureau');
  });

  it('reset restores every default, says so, and leaves the equaliser alone', async () => {
    renderSettings();
    fireEvent.click(screen.getByRole('button', { name: 'Couleur #ef4444' }));
    fireEvent.change(screen.getByLabelText('Crossfade : 3s'), { target: { value: '9' } });
    fireEvent.change(screen.getByLabelText('Preset :'), { target: { value: 'cafe' } });
    fireEvent.click(screen.getByRole('button', { name: 'Réinitialiser tous les paramètres' }));
    expect(storedSettings()).toEqual(DEFAULT_SETTINGS);
    expect(screen.getByText('Crossfade : 3s')).toBeInTheDocument();
    expect(document.documentElement.style.getPropertyValue('--accent')).toBe('#e8a87c');
    expect(screen.getByLabelText('Preset :')).toHaveValue('cafe');
    expect(await screen.findByText('Paramètres réinitialisés')).toBeInTheDocument();
  });

  it('unreadable stored values fall back to the defaults', () => {
    localStorage.setItem(
      'calmeria:settings',
      JSON.stringify({ theme: 'purple', crossfadeDuration: 'long', defaultVolume: 7, accentColor: 42, business: 'x' }),
    );
    localStorage.setItem('calmeria:eq-bands', '[1,2,"x"]');
    localStorage.setItem('calmeria:eq-preset', 'disco');
    renderSettings();
    expect(screen.getByLabelText('Thème')).toHaveValue('auto');
    expect(screen.getByText('Crossfade : 3s')).toBeInTheDocument();
    expect(screen.getByText('Volume par défaut : 100%')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Couleur #e8a87c' })).toHaveClass('active');
    expect(screen.getByLabelText('Type')).toHaveValue('restaurant');
    expect(screen.getByLabelText('Preset :')).toHaveValue('flat');
    expect(screen.getByLabelText('1kHz: 0 dB')).toHaveValue('0');
  });

  it('"Réafficher le tutoriel iOS" forgets the dismissal and says when it will show', async () => {
    localStorage.setItem('calmeria:ios-install-prompt-dismissed-v1', '1');
    renderSettings();
    fireEvent.click(screen.getByRole('button', { name: 'Réafficher le tutoriel iOS' }));
    expect(localStorage.getItem('calmeria:ios-install-prompt-dismissed-v1')).toBeNull();
    expect(await screen.findByText("Le tutoriel iOS s'affichera au prochain démarrage si vous êtes sur Safari iOS.")).toBeInTheDocument();
  });

  it('"Re-lire la disclosure" withdraws the acknowledgement', () => {
    localStorage.setItem('calmeria:ai-disclosure-acknowledged-v1', 'true');
    renderSettings();
    const compliance = section('Conformité AI Act');
    expect(within(compliance).getByText('Dernière acknowledgment : acceptée')).toBeInTheDocument();
    expect(within(compliance).getByRole('link', { name: 'Texte officiel AI Act règlement 2024/1689' })).toHaveAttribute('target', '_blank');
    fireEvent.click(within(compliance).getByRole('button', { name: 'Re-lire la disclosure' }));
    expect(within(compliance).getByText('Dernière acknowledgment : jamais affichée')).toBeInTheDocument();
    expect(localStorage.getItem('calmeria:ai-disclosure-acknowledged-v1')).toBeNull();
  });

  it('shows no desktop section in a browser', () => {
    renderSettings();
    expect(screen.getByRole('heading', { level: 1, name: 'Paramètres' })).toBeInTheDocument();
    expect(screen.queryByRole('heading', { name: 'Application desktop' })).not.toBeInTheDocument();
  });
});

describe('SettingsView start at login (desktop host)', () => {
  let host: FakeHost;
  let registered: boolean;
  let stored: Record<string, unknown>;

  beforeEach(() => {
    vi.mocked(postAutostartEvent).mockClear();
    registered = true;
    stored = {};
    host = installFakeHost({
      answers: {
        'autostart.is_enabled': () => registered,
        'autostart.enable': () => {
          registered = true;
          return null;
        },
        'autostart.disable': () => {
          registered = false;
          return null;
        },
        'store.load': ({ path }) => (path === 'settings.json' ? 7 : Promise.reject(new Error('no such store'))),
        'store.set': ({ key, value }) => {
          stored[key as string] = value;
          return null;
        },
        'store.save': () => null,
      },
    });
  });

  afterEach(() => host.remove());

  async function autostartBox() {
    return screen.findByRole('checkbox', { name: "Démarrer Calmeria automatiquement au démarrage de l'ordinateur" });
  }

  it('reads the registration, showing a loading line first', async () => {
    renderSettings({ desktop: true });
    expect(screen.getByText('Chargement du démarrage automatique…')).toBeInTheDocument();
    expect(await autostartBox()).toBeChecked();
    expect(screen.getByText("Recommandé pour ne jamais oublier d'allumer la musique le matin")).toBeInTheDocument();
  });

  it('unticking asks first; "Annuler" changes nothing', async () => {
    renderSettings({ desktop: true });
    fireEvent.click(await autostartBox());
    const dialog = await screen.findByRole('alertdialog', { name: 'Désactiver le démarrage automatique ?' });
    expect(within(dialog).getByText('Vous devrez ouvrir Calmeria manuellement chaque matin.')).toBeInTheDocument();
    fireEvent.click(within(dialog).getByRole('button', { name: 'Annuler' }));
    await waitFor(() => expect(screen.queryByRole('alertdialog')).not.toBeInTheDocument());
    expect(await autostartBox()).toBeChecked();
    expect(host.callsOf('autostart.disable')).toHaveLength(0);
    expect(registered).toBe(true);
    expect(stored).toEqual({});
  });

  it('"Désactiver quand même" removes the registration and records it in the host store; ticking restores both', async () => {
    renderSettings({ desktop: true });
    fireEvent.click(await autostartBox());
    fireEvent.click(await screen.findByRole('button', { name: 'Désactiver quand même' }));
    await waitFor(() => expect(screen.queryByRole('alertdialog')).not.toBeInTheDocument());
    await waitFor(() => expect(host.callsOf('store.save')).toHaveLength(1));
    expect(registered).toBe(false);
    expect(stored).toEqual({ autostart_enabled: false });
    expect(await autostartBox()).not.toBeChecked();

    fireEvent.click(await autostartBox());
    await waitFor(() => expect(host.callsOf('store.save')).toHaveLength(2));
    expect(registered).toBe(true);
    expect(stored).toEqual({ autostart_enabled: true });
    expect(await autostartBox()).toBeChecked();
    expect(screen.queryByRole('alertdialog')).not.toBeInTheDocument();
    // Each change the host made is posted as the desktop event.
    expect(vi.mocked(postAutostartEvent).mock.calls).toEqual([[false], [true]]);
  });

  it('a failed change shows its text in red and keeps the real state', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    registered = false;
    host.answer('autostart.enable', () => Promise.reject(new Error('Permission refusée sur le dossier autostart')));
    renderSettings({ desktop: true });
    fireEvent.click(await autostartBox());
    expect(await screen.findByRole('alert')).toHaveTextContent('Permission refusée sur le dossier autostart');
    expect(await autostartBox()).not.toBeChecked();
    expect(stored).toEqual({});
    // A change the host refused is not posted.
    expect(postAutostartEvent).not.toHaveBeenCalled();
  });

  it('a registration that cannot be read counts as disabled', async () => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    host.answer('autostart.is_enabled', () => Promise.reject(new Error('no service')));
    renderSettings({ desktop: true });
    expect(await autostartBox()).not.toBeChecked();
    await act(async () => {});
    expect(screen.queryByRole('alert')).not.toBeInTheDocument();
  });
});
