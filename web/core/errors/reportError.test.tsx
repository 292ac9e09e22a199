import { waitFor } from '@testing-library/react';
import { installFakeHost, type FakeHost } from '../../bridge/testing/fakeHost';
import { formatErrorReport, reportError } from './reportError';

vi.setConfig({ testTimeout: 20_000 });

let host: FakeHost | undefined;
afterEach(() => {
  host?.remove();
  host = undefined;
});

function hostWithLog(answer: (args: Record<string, unknown>) => unknown = () => null): FakeHost {
  return installFakeHost({ answers: { 'log.write': answer } });
}

describe('formatErrorReport', () => {
  const mediaError = { code: 4, message: 'MEDIA_ELEMENT_ERROR: Format error' };
  it.each([
    ['an Error', new TypeError('x is not a function'), '[Player] TypeError: x is not a function'],
    ["a media element's error", mediaError, '[Player] MediaError 4: MEDIA_ELEMENT_ERROR: Format error'],
    ['a text', 'lecture refusée', '[Player] lecture refusée'],
    ['a record', { reason: 'gone' }, '[Player] {"reason":"gone"}'],
    ['nothing', undefined, '[Player] undefined'],
  ])('describes %s', (_name, error, line) => {
    expect(formatErrorReport('Player', error)).toBe(line);
  });

  it('puts the tags and the extra data on the same line, line breaks folded', () => {
    const line = formatErrorReport('Player', new Error('boom'), {
      tags: { component: 'Player', track_id: '3' },
      extra: { src: '/audio/jazz_cafe.mp3', stack: '\n    in Deck\n    in Player' },
    });
    expect(line).toBe('[Player] Error: boom — component=Player track_id=3 — src: /audio/jazz_cafe.mp3 stack: in Deck in Player');
  });

  it('cuts a very long record', () => {
    const line = formatErrorReport('ErrorBoundary', new Error('x'.repeat(10_000)));
    expect(line.length).toBeLessThanOrEqual(4001);
    expect(line.endsWith('…')).toBe(true);
  });
});

describe('reportError', () => {
  it('writes to the console outside the host', () => {
    const errors = vi.spyOn(console, 'error').mockImplementation(() => {});
    reportError('Player', new Error('boom'), { tags: { track_id: '3' } });
    expect(errors).toHaveBeenCalledWith('[Player] Error: boom — track_id=3');
  });

  it("writes to the host's log inside the host, and not to the console", async () => {
    host = hostWithLog();
    const errors = vi.spyOn(console, 'error').mockImplementation(() => {});
    reportError('Player', new Error('boom'), { tags: { component: 'Player', track_id: 'unknown' }, extra: { src: '/audio/zen_spa.mp3' } });
    await waitFor(() => expect(host!.callsOf('log.write')).toHaveLength(1));
    expect(host.callsOf('log.write')[0]).toEqual({
      level: 'error',
      message: '[Player] Error: boom — component=Player track_id=unknown — src: /audio/zen_spa.mp3',
    });
    expect(errors).not.toHaveBeenCalled();
  });

  it('falls back to the console when the host refuses the record', async () => {
    host = hostWithLog(() => {
      throw new Error('log.write: unknown log level');
    });
    const errors = vi.spyOn(console, 'error').mockImplementation(() => {});
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    reportError('Player', 'boom');
    await waitFor(() => expect(errors).toHaveBeenCalledWith('[Player] boom'));
  });
});
