import { clearEntry, initialPad, removeLastDigit, typeDigit, type PadState, type PadSubmit } from './pinPad';

/** Types every character of `keys` ('<' removes the last digit, 'c' clears) and keeps what was submitted. */
function typeAll(start: PadState, keys: string): { state: PadState; submits: PadSubmit[] } {
  let state = start;
  const submits: PadSubmit[] = [];
  for (const key of keys) {
    if (key === '<') state = removeLastDigit(state);
    else if (key === 'c') state = clearEntry(state);
    else {
      const step = typeDigit(state, key);
      state = step.state;
      if (step.submit) submits.push(step.submit);
    }
  }
  return { state, submits };
}

describe('the keypad', () => {
  it('starts in set mode without a stored PIN and in verify mode with one', () => {
    expect(initialPad(false)).toEqual({ entry: '', mode: 'set', first: '' });
    expect(initialPad(true)).toEqual({ entry: '', mode: 'verify', first: '' });
  });

  it.each<[string, boolean, string, PadState, PadSubmit[]]>([
    ['three digits wait for the fourth', true, '123', { entry: '123', mode: 'verify', first: '' }, []],
    [
      'the fourth digit submits at once and clears',
      true,
      '1234',
      { entry: '', mode: 'verify', first: '' },
      [{ kind: 'verify', pin: '1234' }],
    ],
    [
      'a wrong and a right PIN are two submissions',
      true,
      '00001234',
      { entry: '', mode: 'verify', first: '' },
      [
        { kind: 'verify', pin: '0000' },
        { kind: 'verify', pin: '1234' },
      ],
    ],
    ['backspace removes the last digit', true, '12<34', { entry: '134', mode: 'verify', first: '' }, []],
    ['backspace on an empty entry does nothing', true, '<<1', { entry: '1', mode: 'verify', first: '' }, []],
    ['clear empties the entry', true, '12c9', { entry: '9', mode: 'verify', first: '' }, []],
    ['a first entry moves to confirm', false, '4321', { entry: '', mode: 'confirm', first: '4321' }, []],
    [
      'the same second entry sets the PIN and moves to verify',
      false,
      '43214321',
      { entry: '', mode: 'verify', first: '' },
      [{ kind: 'set', pin: '4321' }],
    ],
    [
      'set, confirm, verify with the same digits',
      false,
      '432143214321',
      { entry: '', mode: 'verify', first: '' },
      [
        { kind: 'set', pin: '4321' },
        { kind: 'verify', pin: '4321' },
      ],
    ],
    ['a different second entry starts over silently', false, '43211234', { entry: '', mode: 'set', first: '' }, []],
    [
      'a corrected confirmation still matches',
      false,
      '4321432<21',
      { entry: '', mode: 'verify', first: '' },
      [{ kind: 'set', pin: '4321' }],
    ],
  ])('%s', (_name, stored, keys, state, submits) => {
    expect(typeAll(initialPad(stored), keys)).toEqual({ state, submits });
  });

  it.each(['a', '', '12', '-', ' '])('ignores %j, which is not one digit', (key) => {
    const start = { entry: '12', mode: 'verify' as const, first: '' };
    expect(typeDigit(start, key)).toEqual({ state: start, submit: null });
  });

  it('ignores a digit when the entry already holds four', () => {
    const full = { entry: '1234', mode: 'verify' as const, first: '' };
    expect(typeDigit(full, '5')).toEqual({ state: full, submit: null });
  });
});
