/**
 * The error reporter: where rendering and audio failures go. Inside the desktop host they are written to
 * the host's log file (through its logging service), so that a shop's failures can be read afterwards;
 * elsewhere, or when the host cannot take the record, they go to the console.
 *
 *   reportError('Player', error, { tags: { track_id: '12' }, extra: { src: '/audio/x.mp3' } });
 */
import { isDesktopHost } from '../../bridge/detect';
import { writeHostLog } from '../../bridge/hostLog';

export interface ErrorReportContext {
  /** Short facts to search by (`component`, `track_id`…). */
  tags?: Record<string, string>;
  /** Anything else worth keeping (a media address, a component stack…). */
  extra?: Record<string, unknown>;
}

/** The longest record sent to the host; it cuts longer ones itself, this keeps the bridge call small. */
const MAX_RECORD_LENGTH = 4000;

function describeError(error: unknown): string {
  if (error instanceof Error) return `${error.name}: ${error.message}`;
  // A media element's error is not an Error: it has a numeric code and a message.
  if (error && typeof error === 'object' && 'code' in error && typeof (error as { code: unknown }).code === 'number') {
    const { code, message } = error as { code: number; message?: unknown };
    return `MediaError ${code}${typeof message === 'string' && message ? `: ${message}` : ''}`;
  }
  if (typeof error === 'string') return error;
  try {
    return JSON.stringify(error) ?? String(error);
  } catch {
    return String(error);
  }
}

function describeValue(value: unknown): string {
  if (typeof value === 'string') return value;
  try {
    return JSON.stringify(value) ?? String(value);
  } catch {
    return String(value);
  }
}

/** One log line: "[where] Name: message — tag=value … — key: value …", whitespace runs folded. */
export function formatErrorReport(where: string, error: unknown, context: ErrorReportContext = {}): string {
  const parts = [`[${where}] ${describeError(error)}`];
  const tags = Object.entries(context.tags ?? {}).map(([key, value]) => `${key}=${value}`);
  if (tags.length) parts.push(tags.join(' '));
  const extra = Object.entries(context.extra ?? {}).map(([key, value]) => `${key}: ${describeValue(value)}`);
  if (extra.length) parts.push(extra.join(' '));
  const line = parts.join(' — ').replace(/\s+/g, ' ').trim();
  return line.length > MAX_RECORD_LENGTH ? `${line.slice(0, MAX_RECORD_LENGTH)}…` : line;
}

/** Reports a failure; never throws and never waits. `where` names the unit, as log tags do ("Player"). */
export function reportError(where: string, error: unknown, context: ErrorReportContext = {}): void {
  let line: string;
  try {
    line = formatErrorReport(where, error, context);
  } catch {
    line = `[${where}] unreportable error`;
  }
  if (!isDesktopHost()) {
    console.error(line);
    return;
  }
  writeHostLog('error', line).catch((failure: unknown) => {
    console.error(line);
    console.warn('[reportError] the host log refused the record:', failure);
  });
}
