import { readText, writeText } from '../../core/storage/storage';
import { STORAGE_KEYS } from '../../core/storage/keys';
import { COOLDOWN_MS, hasPin, LOCK_TEXTS, setPin, sha256Hex, storedCooldownEnd, verifyPin } from './pinLock';

const T0 = Date.UTC(2026, 11, 15, 22, 0, 0);
const attempts = () => readText(STORAGE_KEYS.employeeAttempts);
const cooldown = () => readText(STORAGE_KEYS.employeeCooldownUntil);

async function failures(count: number, at = T0): Promise<string[]> {
  const errors: string[] = [];
  for (let i = 0; i < count; i += 1) {
    const answer = await verifyPin('0000', at);
    errors.push(answer.ok ? 'ok' : answer.error);
  }
  return errors;
}

describe('the PIN digest', () => {
  it.each([
    ['1234', '03ac674216f3e15c761ee1a5e255f067953623c8b388b4459e13f978d7c846f4'],
    ['0000', '9af15b336e6a9619928537df30b2e6a2376569fcf9d7e773eccede65606529a0'],
  ])('of %s is the lower-case hexadecimal SHA-256 of its bytes', async (pin, digest) => {
    expect(await sha256Hex(pin)).toBe(digest);
  });

  it('is what setting a PIN stores, never the PIN itself', async () => {
    expect(await setPin('1234')).toEqual({ ok: true });
    expect(readText(STORAGE_KEYS.employeePinHash)).toBe(await sha256Hex('1234'));
    expect(hasPin()).toBe(true);
  });
});

describe('setting a PIN', () => {
  it.each(['123', '12345', '12a4', ' 1234', '', '１２３４'])('refuses %j', async (pin) => {
    expect(await setPin(pin)).toEqual({ ok: false, error: LOCK_TEXTS.notFourDigits });
    expect(hasPin()).toBe(false);
  });

  it('forgets the failures and lifts a block', async () => {
    writeText(STORAGE_KEYS.employeeAttempts, '3');
    writeText(STORAGE_KEYS.employeeCooldownUntil, String(T0 + 30_000));
    await setPin('4321');
    expect(attempts()).toBeNull();
    expect(cooldown()).toBeNull();
    expect(storedCooldownEnd(T0)).toBe(0);
  });
});

describe('verifying a PIN', () => {
  beforeEach(async () => {
    await setPin('2468');
  });

  it('counts four failures, then blocks for 60 s at the fifth and forgets the count', async () => {
    expect(await failures(4)).toEqual(['PIN incorrect (1/5)', 'PIN incorrect (2/5)', 'PIN incorrect (3/5)', 'PIN incorrect (4/5)']);
    expect(attempts()).toBe('4');
    expect(await verifyPin('1111', T0)).toEqual({
      ok: false,
      error: '5 tentatives échouées. Cooldown 60s.',
      cooldownUntil: T0 + COOLDOWN_MS,
    });
    expect(cooldown()).toBe(String(T0 + COOLDOWN_MS));
    expect(attempts()).toBeNull();
  });

  it.each([
    [0, 'Bloqué pendant 60s'],
    [500, 'Bloqué pendant 60s'],
    [1_000, 'Bloqué pendant 59s'],
    [59_001, 'Bloqué pendant 1s'],
    [59_999, 'Bloqué pendant 1s'],
  ])('during the block, %i ms in, answers %j even for the right PIN and counts nothing', async (elapsed, message) => {
    await failures(5);
    const answer = await verifyPin('2468', T0 + elapsed);
    expect(answer).toEqual({ ok: false, error: message, cooldownUntil: T0 + COOLDOWN_MS });
    expect(attempts()).toBeNull();
  });

  it('takes PINs again once the block has ended, counting from zero', async () => {
    await failures(5);
    const after = T0 + COOLDOWN_MS;
    expect(await verifyPin('9999', after)).toMatchObject({ ok: false, error: 'PIN incorrect (1/5)' });
    expect(await verifyPin('2468', after)).toEqual({ ok: true });
  });

  it('blocks no longer than one block when the clock was set back after it', async () => {
    await failures(5);
    const clockSetBack = T0 - 3 * 24 * 3600_000;
    expect(storedCooldownEnd(clockSetBack)).toBe(clockSetBack + COOLDOWN_MS);
    expect(await verifyPin('2468', clockSetBack + 1000)).toMatchObject({ ok: false, error: 'Bloqué pendant 59s' });
    expect(await verifyPin('2468', clockSetBack + COOLDOWN_MS + 1000)).toEqual({ ok: true });
  });

  it('resets the count on a correct PIN, so the next failure is the first again', async () => {
    await failures(3);
    expect(await verifyPin('2468', T0)).toEqual({ ok: true });
    expect(attempts()).toBeNull();
    expect(await failures(1)).toEqual(['PIN incorrect (1/5)']);
  });

  it('keeps counting across reloads through the stored count', async () => {
    writeText(STORAGE_KEYS.employeeAttempts, '4');
    expect(await failures(1)).toEqual([LOCK_TEXTS.tooManyAttempts]);
  });

  it.each([
    ['garbage count', STORAGE_KEYS.employeeAttempts, 'beaucoup', 'PIN incorrect (1/5)'],
    ['garbage block end', STORAGE_KEYS.employeeCooldownUntil, 'demain', 'PIN incorrect (1/5)'],
  ])('reads a %s as absent', async (_what, key, value, message) => {
    writeText(key, value);
    expect(await failures(1)).toEqual([message]);
  });

  it('answers "Aucun PIN configuré" once another window removed the digest', async () => {
    localStorage.removeItem(STORAGE_KEYS.employeePinHash);
    expect(await verifyPin('2468', T0)).toMatchObject({ ok: false, error: 'Aucun PIN configuré' });
    expect(attempts()).toBeNull();
  });
});
