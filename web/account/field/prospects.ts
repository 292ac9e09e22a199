// The field-mode vocabulary of a prospect record: names, lifecycle stages, activity channels and dates.

import type { CrmActivity, LifecycleStage, ProspectRecord } from '../rpc/rpcContract';

export const LIFECYCLE_LABELS: Readonly<Record<LifecycleStage, string>> = {
  LEAD: 'Lead',
  ENGAGED: 'Engagé',
  TRIALING: 'Trial',
  ACTIVE: 'Actif',
  AT_RISK: 'À risque',
  CHURNED: 'Perdu',
  NURTURE: 'Nurture',
};

export const LIFECYCLE_COLORS: Readonly<Record<LifecycleStage, string>> = {
  LEAD: '#6b7280',
  ENGAGED: '#3b82f6',
  TRIALING: '#8b5cf6',
  ACTIVE: '#16a34a',
  AT_RISK: '#f59e0b',
  CHURNED: '#dc2626',
  NURTURE: '#737373',
};

/** The filter pills in display order; `null` is "Tous". */
export const LIFECYCLE_FILTERS: readonly { stage: LifecycleStage | null; label: string }[] = [
  { stage: null, label: 'Tous' },
  { stage: 'LEAD', label: 'Lead' },
  { stage: 'ENGAGED', label: 'Engagé' },
  { stage: 'TRIALING', label: 'Trial' },
  { stage: 'ACTIVE', label: 'Actif' },
  { stage: 'AT_RISK', label: 'À risque' },
  { stage: 'CHURNED', label: 'Churn' },
  { stage: 'NURTURE', label: 'Nurture' },
];

const UNKNOWN_STAGE_COLOR = '#6b7280';

function isKnownStage(stage: unknown): stage is LifecycleStage {
  return typeof stage === 'string' && Object.hasOwn(LIFECYCLE_LABELS, stage);
}

/** Badge text and colour of a stage; an unknown stage shows its raw value, a missing one "—". */
export function stageBadge(stage: unknown): { label: string; color: string } {
  if (isKnownStage(stage)) return { label: LIFECYCLE_LABELS[stage], color: LIFECYCLE_COLORS[stage] };
  return { label: typeof stage === 'string' && stage !== '' ? stage : '—', color: UNKNOWN_STAGE_COLOR };
}

const present = (value: string | null | undefined): value is string => typeof value === 'string' && value.trim() !== '';

/** Name of a list row. */
export function rowName(prospect: ProspectRecord): string {
  if (present(prospect.name)) return prospect.name;
  if (present(prospect.commercialName)) return prospect.commercialName;
  return 'Prospect sans nom';
}

/** Name in the detail sheet's title, in toasts and in accessible labels. */
export function shortName(prospect: Pick<ProspectRecord, 'name'> | null | undefined): string {
  return present(prospect?.name) ? prospect.name : 'Prospect';
}

/** Name shown in the classification sheet, which differs by where it was opened from. */
export function classifierName(prospect: ProspectRecord, openedFrom: 'row' | 'detail'): string | null {
  const first = openedFrom === 'row' ? prospect.name : prospect.legalName;
  const second = openedFrom === 'row' ? prospect.legalName : prospect.tradeName;
  if (present(first)) return first;
  return present(second) ? second : null;
}

/** The company's SIREN: the first 9 characters of the SIRET. */
export function sirenOf(siret: string | null | undefined): string | null {
  return present(siret) ? siret.trim().slice(0, 9) : null;
}

export function phoneOf(prospect: ProspectRecord): string | null {
  if (present(prospect.phone)) return prospect.phone;
  return present(prospect.contactPhone) ? prospect.contactPhone : null;
}

export function addressLine(prospect: ProspectRecord): string | null {
  const parts = [prospect.address, prospect.city, prospect.postalCode].filter(present);
  return parts.length ? parts.join(', ') : null;
}

export const CHANNEL_ICONS: Readonly<Record<string, string>> = {
  D2D_VISIT: '🚪',
  EMAIL_OUT: '📧',
  EMAIL_IN: '📩',
  CALL_OUT: '📞',
  CALL_IN: '📲',
  NOTE: '📝',
  MEETING: '🤝',
  WHATSAPP_OUT: '💬',
  WHATSAPP_IN: '💬',
  SMS_OUT: '✉️',
  LRAR_SENT: '📬',
};

export function channelIcon(channel: string): string {
  return Object.hasOwn(CHANNEL_ICONS, channel) ? CHANNEL_ICONS[channel] : '·';
}

export function activityTitle(activity: CrmActivity): string {
  if (present(activity.subject)) return activity.subject;
  if (present(activity.body)) return activity.body;
  return activity.channel;
}

function validDate(value: string | Date | null | undefined): Date | null {
  if (value === null || value === undefined || value === '') return null;
  const date = value instanceof Date ? value : new Date(value);
  return Number.isNaN(date.getTime()) ? null : date;
}

const NEXT_CONTACT_FORMAT = new Intl.DateTimeFormat('fr-FR', {
  weekday: 'short',
  day: 'numeric',
  month: 'short',
  hour: '2-digit',
  minute: '2-digit',
});
const ACTIVITY_FORMAT = new Intl.DateTimeFormat('fr-FR', { day: 'numeric', month: 'short', hour: '2-digit', minute: '2-digit' });

/** "mar. 16 déc., 14:30"; null for a missing or unreadable date. */
export function formatNextContact(value: string | Date | null | undefined): string | null {
  const date = validDate(value);
  return date ? NEXT_CONTACT_FORMAT.format(date) : null;
}

/** "16 déc., 14:30"; the raw text for an unreadable date. */
export function formatActivityDate(value: string | Date): string {
  const date = validDate(value);
  return date ? ACTIVITY_FORMAT.format(date) : String(value);
}
