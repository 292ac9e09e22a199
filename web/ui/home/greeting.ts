// The home page's greeting and its suggestion of the moment, both read from the local clock.
import { currentDaypart, type Daypart } from '../../core/smartPlay';

/** "Bonjour" before noon, "Bon après-midi" until 17:59, "Bonsoir" from 18:00. */
export function greetingFor(now: Date): string {
  const hour = now.getHours();
  if (hour < 12) return 'Bonjour';
  if (hour < 18) return 'Bon après-midi';
  return 'Bonsoir';
}

const MOMENT_STYLES: Readonly<Record<Daypart, string>> = {
  morning: 'jazz calme',
  lunch: 'bossa nova',
  afternoon: 'chill détendu',
  evening: 'lounge feutré',
  night: 'deep house',
};

/** The style the line under the greeting suggests for the daypart of `now`. */
export function momentStyleFor(now: Date): string {
  return MOMENT_STYLES[currentDaypart(now)];
}
