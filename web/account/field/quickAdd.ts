// Creating a prospect found on the spot: the businesses registered around the user, then the record,
// its door-to-door visit and the reminder before the next contact.

import { CONFIG } from '../../core/config';
import { searchCompanies, type CompanyCandidate } from '../directory/companyDirectory';
import type { RpcClient } from '../rpc/rpcClient';
import type { Position } from './distance';
import { scheduleProspectReminder, type ReminderService } from './reminder';

export const NEARBY_RADIUS_METERS = 100;
export const NEARBY_CANDIDATES = 5;

/**
 * The first businesses within 100 m that have a name; none when the directory fails, times out, is not
 * configured or answers something unreadable (the form then starts empty).
 */
export async function nearbyCandidates(
  position: Position,
  search: typeof searchCompanies = searchCompanies,
  options: Parameters<typeof searchCompanies>[1] = {},
): Promise<CompanyCandidate[]> {
  try {
    const found = await search({ position, radiusMeters: NEARBY_RADIUS_METERS }, options);
    return found.filter((candidate) => candidate.name.trim() !== '').slice(0, NEARBY_CANDIDATES);
  } catch {
    return [];
  }
}

let lastPlaceholderTime = 0;

/** A contact address for a prospect added without one; never the same twice in a run. */
export function placeholderEmail(now: number = Date.now(), domain: string = CONFIG.salesMailDomain): string {
  const stamp = Math.max(now, lastPlaceholderTime + 1);
  lastPlaceholderTime = stamp;
  return `prospect+${stamp}@${domain}`;
}

export interface QuickAddForm {
  name: string;
  /** SIRET of the directory candidate picked, when one was. */
  siret: string | null;
  phone: string;
  email: string;
  note: string;
  /** Value of the local date-and-time input ("2026-12-16T14:30"), or empty. */
  nextContact: string;
}

export interface QuickAddDeps {
  reminders?: ReminderService | null;
  now?: () => number;
  mailDomain?: string;
}

/**
 * Creates the record, logs the creation as a door-to-door visit and schedules the reminder. Rejects when
 * the name is blank or a service call fails; a failure after the creation leaves the record created.
 */
export async function createProspectOnSite(client: RpcClient, form: QuickAddForm, deps: QuickAddDeps = {}): Promise<{ id: string }> {
  const name = form.name.trim();
  if (name === '') throw new Error('Le nom du commerce est requis');
  const now = deps.now ?? Date.now;
  const phone = form.phone.trim();
  const email = form.email.trim();
  const note = form.note.trim();
  const created = await client.mutate('salons.create', {
    legalName: name,
    ...(form.siret ? { siret: form.siret } : {}),
    ...(phone ? { contactPhone: phone } : {}),
    contactEmail: email || placeholderEmail(now(), deps.mailDomain),
    source: 'd2d',
    ...(note ? { notes: note } : {}),
  });
  const id = typeof created?.id === 'string' ? created.id : '';
  if (id === '') throw new Error('salons.create: no id in the answer');
  await client.mutate('crmActivities.logD2DVisit', {
    salonId: id,
    subject: 'Création terrain D2D',
    ...(note ? { body: note } : {}),
  });
  if (form.nextContact) {
    await scheduleProspectReminder(id, name, new Date(form.nextContact), {
      ...(deps.reminders === undefined ? {} : { service: deps.reminders }),
      now,
    });
  }
  return { id };
}
