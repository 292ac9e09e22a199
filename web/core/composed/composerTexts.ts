/** The French texts of the composer's state and of the space it takes. */
import type { ComposerState } from '../../bridge/composer';

export const COMPOSER_STATE_LABELS: Readonly<Record<ComposerState, string>> = Object.freeze({
  composing: 'Composition en cours',
  waiting: 'En attente de la prochaine composition',
  paused_busy: "En pause : l'ordinateur est occupé",
  paused_battery: "En pause : l'ordinateur est sur batterie",
  paused_disk_full: 'En pause : la place réservée est pleine',
  off: 'Désactivées',
});

const MB = 1_000_000;
const GB = 1_000_000_000;

/** A size in French units: "850 Mo", "1,2 Go", "2 Go" (decimal units, as disks are sold). */
export function formatBytes(bytes: number): string {
  const value = Number.isFinite(bytes) && bytes > 0 ? bytes : 0;
  const [amount, unit] = value >= GB ? [value / GB, 'Go'] : [value / MB, 'Mo'];
  const digits = unit === 'Go' && amount < 10 ? 1 : 0;
  const text = new Intl.NumberFormat('fr-FR', { maximumFractionDigits: digits }).format(amount);
  return `${text}\u00a0${unit}`;
}

/** "1,2 Go sur 2 Go". */
export function spaceUsedLine(bytesUsed: number, capBytes: number): string {
  return `${formatBytes(bytesUsed)} sur ${formatBytes(capBytes)}`;
}

/** The caps a shop may choose. */
export const COMPOSER_CAP_CHOICES: readonly number[] = Object.freeze([500 * MB, 1 * GB, 2 * GB, 5 * GB, 10 * GB, 20 * GB]);
