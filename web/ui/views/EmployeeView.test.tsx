import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { MemoryRouter, Route, Routes, useLocation } from '../router';
import { STORAGE_KEYS } from '../../core/storage/keys';
import { usePlayerStore } from '../../core/stores/playerStore';
import { useUIStore } from '../../core/stores/uiStore';
import { TRACKS } from '../../core/tracks';
import { AppProviders } from '../App';
import { ManualClock } from '../employee/manualClock';
import { sha256Hex } from '../employee/pinLock';
import { INACTIVITY_MS } from '../employee/useInactivityLock';
import { renderApp } from '../shell/testing';
import { EmployeeScreen } from './EmployeeView';
import { waitUntil } from '../../test/waitUntil';

vi.setConfig({ testTimeout: 20_000 });

const PIN = '2580';
const [first, second, third] = TRACKS;

/** The view's module loads on first use, slowly on a busy machine. */
const FIRST_SCREEN = { timeout: 10_000 };

async function storePin(pin = PIN) {
  localStorage.setItem(STORAGE_KEYS.employeePinHash, await sha256Hex(pin));
}

function location() {
  return screen.getByTestId('location').textContent;
}

function LocationProbe() {
  const { pathname } = useLocation();
  return <output data-testid="location">{pathname}</output>;
}

/** The screen on its own, on a clock the test moves. */
function renderScreen(clock: ManualClock) {
  return render(
    <MemoryRouter initialEntries={['/employee']}>
      <AppProviders>
        <Routes>
          <Route path="/employee" element={<EmployeeScreen now={clock.now} timers={clock} />} />
          <Route path="*" element={null} />
        </Routes>
        <LocationProbe />
      </AppProviders>
    </MemoryRouter>,
  );
}

async function typePin(pin: string) {
  for (const digit of pin) fireEvent.click(screen.getByRole('button', { name: digit }));
}

async function unlock() {
  await screen.findByRole('heading', { name: 'Saisissez votre PIN' }, FIRST_SCREEN);
  await typePin(PIN);
  await screen.findByRole('button', { name: 'Verrouiller' });
}

// jsdom has no screen wake lock: a stand-in with the platform's shape.
function installWakeLock() {
  const released = vi.fn();
  const request = vi.fn(async () => Object.assign(new EventTarget(), { release: vi.fn(async () => released()) }));
  Object.defineProperty(navigator, 'wakeLock', { value: { request }, configurable: true });
  return { request, released };
}

afterEach(() => {
  Reflect.deleteProperty(navigator, 'wakeLock');
  useUIStore.getState().resetUIStore();
  usePlayerStore.getState().resetPlayerStore();
});

describe('EmployeeView in the shell', () => {
  it('covers the window: no sidebar, no player bar, the search closed', async () => {
    act(() => usePlayerStore.setState({ currentTrack: first, playlist: [first], currentTrackIndex: 0 }));
    act(() => useUIStore.getState().setSearchOpen(true));
    renderApp('/employee');
    await screen.findByRole('heading', { name: 'Définissez votre PIN' }, FIRST_SCREEN);
    expect(screen.queryByRole('link', { name: /Mode Employé/ })).not.toBeInTheDocument();
    expect(screen.getByTestId('player-host')).not.toBeVisible();
    // The screen closes the search from an effect of its own, which may come after the heading on a busy machine.
    await waitFor(() => expect(useUIStore.getState().searchOpen).toBe(false));
  });

  it('sets, confirms and checks a PIN typed on the keyboard, then unlocks', async () => {
    const user = userEvent.setup();
    renderApp('/employee');
    await screen.findByText('Choisissez un PIN à 4 chiffres pour le mode employé', {}, FIRST_SCREEN);
    await user.keyboard('13');
    expect(screen.getByTestId('pin-dots')).toHaveTextContent('2 chiffres sur 4');
    await user.keyboard('{Backspace}37{Enter}');
    expect(screen.getByRole('alert')).toHaveTextContent('PIN doit être 4 chiffres');
    await user.keyboard('9');
    await screen.findByRole('heading', { name: 'Confirmez le PIN' });
    expect(screen.queryByRole('alert')).not.toBeInTheDocument();
    expect(screen.getByText('Saisissez à nouveau le même PIN')).toBeInTheDocument();
    await user.keyboard('1379');
    await screen.findByRole('heading', { name: 'Saisissez votre PIN' }, FIRST_SCREEN);
    expect(localStorage.getItem(STORAGE_KEYS.employeePinHash)).toBe(await sha256Hex('1379'));
    await user.keyboard('1379');
    expect(await screen.findByRole('button', { name: 'Sortir du mode employé' })).toBeInTheDocument();
    expect(location()).toBe('/employee');
  });

  it('returns silently to the first step when the confirmation differs', async () => {
    const user = userEvent.setup();
    renderApp('/employee');
    await screen.findByRole('heading', { name: 'Définissez votre PIN' }, FIRST_SCREEN);
    await user.keyboard('1111');
    await screen.findByRole('heading', { name: 'Confirmez le PIN' });
    await user.keyboard('2222');
    await screen.findByRole('heading', { name: 'Définissez votre PIN' }, FIRST_SCREEN);
    expect(screen.queryByRole('alert')).not.toBeInTheDocument();
    expect(localStorage.getItem(STORAGE_KEYS.employeePinHash)).toBeNull();
  });

  it('lets the owner go back before a PIN exists', async () => {
    renderApp('/employee');
    fireEvent.click(await screen.findByRole('button', { name: "Retour à l'accueil" }, FIRST_SCREEN));
    expect(location()).toBe('/');
  });

  it('once a PIN exists, is left only by unlocking: no way back, and k and ⌘K hold still', async () => {
    await storePin();
    const user = userEvent.setup();
    renderApp('/employee');
    await screen.findByRole('heading', { name: 'Saisissez votre PIN' }, FIRST_SCREEN);
    expect(screen.queryByRole('button', { name: "Retour à l'accueil" })).not.toBeInTheDocument();
    await user.keyboard('k');
    await user.keyboard('{Control>}k{/Control}');
    expect(location()).toBe('/employee');
    expect(useUIStore.getState().searchOpen).toBe(false);

    await user.keyboard(PIN);
    fireEvent.click(await screen.findByRole('button', { name: 'Sortir du mode employé' }));
    expect(location()).toBe('/');
  });

  it('keeps space as play/pause on the pad', async () => {
    await storePin();
    act(() => usePlayerStore.setState({ currentTrack: first, playlist: [first], currentTrackIndex: 0, isPlaying: false }));
    renderApp('/employee');
    await screen.findByRole('heading', { name: 'Saisissez votre PIN' }, FIRST_SCREEN);
    fireEvent.keyDown(window, { key: ' ' });
    expect(usePlayerStore.getState().isPlaying).toBe(true);
  });

  it('"Changer d\'ambiance" opens the explorer, and coming back shows the pad', async () => {
    await storePin();
    renderApp('/employee');
    await unlock();
    fireEvent.click(screen.getByRole('button', { name: "Changer d'ambiance" }));
    expect(location()).toBe('/explorer');
    fireEvent.click(await screen.findByRole('link', { name: /Mode Employé/ }));
    expect(await screen.findByRole('heading', { name: 'Saisissez votre PIN' })).toBeInTheDocument();
  });
});

describe('the employee screen on a clock', () => {
  const T0 = Date.UTC(2026, 11, 15, 23, 0, 0);

  it('locks after 5 minutes without input; a key press at 4 min 59 s restarts them', async () => {
    await storePin();
    const clock = new ManualClock(T0);
    renderScreen(clock);
    await unlock();
    act(() => clock.advance(INACTIVITY_MS - 1000));
    fireEvent.keyDown(window, { key: 'Shift' });
    act(() => clock.advance(INACTIVITY_MS - 1));
    expect(screen.getByRole('button', { name: 'Verrouiller' })).toBeInTheDocument();
    act(() => clock.advance(1));
    expect(screen.getByRole('heading', { name: 'Saisissez votre PIN' })).toBeInTheDocument();
  });

  it('holds the screen awake only while unlocked', async () => {
    await storePin();
    const wake = installWakeLock();
    renderScreen(new ManualClock(T0));
    await screen.findByRole('heading', { name: 'Saisissez votre PIN' }, FIRST_SCREEN);
    expect(wake.request).not.toHaveBeenCalled();
    await unlock();
    await waitUntil(() => expect(wake.request).toHaveBeenCalledWith('screen'));
    fireEvent.click(screen.getByRole('button', { name: 'Verrouiller' }));
    await waitUntil(() => expect(wake.released).toHaveBeenCalled());
  });

  it('keeps the pad disabled during a stored block and answers a typed PIN with the seconds left', async () => {
    await storePin();
    localStorage.setItem(STORAGE_KEYS.employeeCooldownUntil, String(T0 + 42_500));
    const clock = new ManualClock(T0);
    renderScreen(clock);
    await screen.findByRole('heading', { name: 'Saisissez votre PIN' }, FIRST_SCREEN);
    const keys = within(screen.getByRole('heading', { name: 'Saisissez votre PIN' }).parentElement as HTMLElement).getAllByRole('button');
    expect(keys).toHaveLength(12);
    for (const key of keys) expect(key).toBeDisabled();

    fireEvent.keyDown(window, { key: '2' });
    fireEvent.keyDown(window, { key: '5' });
    fireEvent.keyDown(window, { key: '8' });
    fireEvent.keyDown(window, { key: '0' });
    expect(await screen.findByRole('alert')).toHaveTextContent('Bloqué pendant 43s');

    act(() => clock.advance(42_500));
    expect(screen.getByRole('button', { name: '5' })).toBeEnabled();
    await typePin(PIN);
    expect(await screen.findByRole('button', { name: 'Verrouiller' })).toBeInTheDocument();
  });

  it('blocks at the fifth wrong PIN, after counted messages', async () => {
    await storePin();
    const clock = new ManualClock(T0);
    renderScreen(clock);
    await screen.findByRole('heading', { name: 'Saisissez votre PIN' }, FIRST_SCREEN);
    for (let n = 1; n <= 4; n += 1) {
      await typePin('0000');
      expect(await screen.findByText(`PIN incorrect (${n}/5)`)).toBeInTheDocument();
    }
    await typePin('0000');
    expect(await screen.findByText('5 tentatives échouées. Cooldown 60s.')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: '1' })).toBeDisabled();
    expect(localStorage.getItem(STORAGE_KEYS.employeeCooldownUntil)).toBe(String(T0 + 60_000));
  });
});

describe('the unlocked controls', () => {
  const T0 = Date.UTC(2026, 11, 15, 23, 0, 0);

  async function openUnlocked(index: number) {
    await storePin();
    act(() =>
      usePlayerStore.setState({
        currentTrack: [first, second, third][index],
        playlist: [first, second, third],
        currentTrackIndex: index,
        isPlaying: false,
      }),
    );
    renderScreen(new ManualClock(T0));
    await unlock();
  }

  it('has no previous track at the start of the list', async () => {
    await openUnlocked(0);
    expect(screen.getByRole('button', { name: 'Piste précédente' })).toBeDisabled();
    fireEvent.click(screen.getByRole('button', { name: 'Piste suivante' }));
    expect(usePlayerStore.getState().currentTrack?.id).toBe(second.id);
    fireEvent.click(screen.getByRole('button', { name: 'Piste précédente' }));
    expect(usePlayerStore.getState().currentTrack?.id).toBe(first.id);
  });

  it('stays on the last track of the list', async () => {
    await openUnlocked(2);
    fireEvent.click(screen.getByRole('button', { name: 'Piste suivante' }));
    expect(usePlayerStore.getState()).toMatchObject({ currentTrackIndex: 2, currentTrack: third });
    expect(screen.getByRole('heading', { name: third.title })).toBeInTheDocument();
  });

  it('plays and pauses, likes, and sets the volume', async () => {
    await openUnlocked(0);
    fireEvent.click(screen.getByRole('button', { name: 'Lecture' }));
    expect(usePlayerStore.getState().isPlaying).toBe(true);
    expect(screen.getByRole('button', { name: 'Pause' })).toBeInTheDocument();

    const like = screen.getByRole('button', { name: 'Ajouter aux favoris' });
    expect(like).toHaveAttribute('aria-pressed', 'false');
    expect(like).toHaveTextContent("J'aime");
    fireEvent.click(like);
    const liked = screen.getByRole('button', { name: 'Retirer des favoris' });
    expect(liked).toHaveAttribute('aria-pressed', 'true');
    expect(liked).toHaveTextContent('Aimée');

    const volume = screen.getByRole('slider', { name: 'Volume' });
    expect(volume).toHaveAttribute('aria-valuetext', '70%');
    fireEvent.change(volume, { target: { value: '0.35' } });
    expect(usePlayerStore.getState().volume).toBeCloseTo(0.35);
    expect(screen.getByText('35%')).toBeInTheDocument();
  });

  it('says so when nothing plays', async () => {
    await storePin();
    renderScreen(new ManualClock(T0));
    await unlock();
    expect(screen.getByRole('heading', { name: 'Aucune lecture en cours' })).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Ajouter aux favoris' })).not.toBeInTheDocument();
    expect(screen.queryByRole('slider', { name: 'Progression' })).not.toBeInTheDocument();
  });
});
