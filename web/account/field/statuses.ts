// The sales statuses a visited prospect is filed under, and the steps of the classification sheet.

export type CategoryLetter = 'A' | 'B' | 'C' | 'D' | 'E' | 'F';

export interface StatusCategory {
  letter: CategoryLetter;
  label: string;
  color: string;
}

export const STATUS_CATEGORIES: readonly StatusCategory[] = [
  { letter: 'A', label: 'Pas visité', color: '#6b7280' },
  { letter: 'B', label: 'Intéressé', color: '#16a34a' },
  { letter: 'C', label: 'Incertain', color: '#f59e0b' },
  { letter: 'D', label: 'Refus', color: '#dc2626' },
  { letter: 'E', label: 'Boss pas vu', color: '#7c3aed' },
  { letter: 'F', label: 'Client', color: '#2563eb' },
];

export type StatusField = 'competitorName' | 'bossSchedule' | 'employeeEmail' | 'atRiskReason';

export interface StatusOption {
  status: string;
  category: CategoryLetter;
  label: string;
  needsDate: boolean;
  field?: StatusField;
}

const option = (status: string, label: string, needsDate = false, field?: StatusField): StatusOption => ({
  status,
  category: status[0] as CategoryLetter,
  label,
  needsDate,
  ...(field ? { field } : {}),
});

export const STATUS_OPTIONS: readonly StatusOption[] = [
  option('A_TO_VISIT', 'À visiter'),
  option('A_TOUR_PLANNED', 'Tournée prévue'),
  option('A_COLD_PENDING', 'Cold en attente'),
  option('B_DEMO_SCHEDULED', 'Demo planifiée', true),
  option('B_TRIAL_ACTIVE', 'Trial actif'),
  option('B_INTERESTED_RECONTACT', 'Intéressé — Recontacter', true),
  option('B_QUOTE_REQUESTED', 'Devis demandé'),
  option('B_BOSS_ABSENT_INTERESTED', 'Patron absent — Intéressé', true),
  option('C_THINKING_FOLLOWUP', 'Réfléchit — Relance'),
  option('C_QUALIFY_BY_EMAIL', 'Qualifier par email'),
  option('C_NOT_RIGHT_TIME', 'Pas le bon moment', true),
  option('C_SACEM_NURTURE', 'Nurture SACEM'),
  option('D_NOT_INTERESTED', 'Pas intéressé'),
  option('D_COMPETITOR_LOCKED', 'Concurrent — Engagé', false, 'competitorName'),
  option('D_HOSTILE_BLACKLIST', 'Hostile — Blacklist'),
  option('D_BUSINESS_CLOSING', 'Fermeture commerce'),
  option('E_BOSS_ABSENT_REVISIT', 'Patron absent — Revisiter', true, 'bossSchedule'),
  option('E_CARD_LEFT_EMPLOYEE', 'Carte laissée (employé)', false, 'employeeEmail'),
  option('E_GATEKEEPER_BLOCKED', 'Bloqué par portier'),
  option('F_TRIAL_ACTIVE', 'Trial actif (client)'),
  option('F_CLIENT_HEALTHY', 'Client sain'),
  option('F_CLIENT_AT_RISK', 'Client à risque', false, 'atRiskReason'),
  option('F_CHURNED_WINBACK', 'Churné — Win-back'),
];

/** The status a left swipe on a list row files a prospect under. */
export const BOSS_ABSENT_STATUS = 'E_BOSS_ABSENT_REVISIT';

export const STATUS_FIELD_LABELS: Readonly<Record<string, string>> = {
  competitorName: 'Nom du concurrent',
  employeeEmail: "Email de l'employé",
  bossSchedule: 'Horaires du patron',
  atRiskReason: 'Raison du risque',
};

export function fieldLabel(field: string): string {
  return Object.hasOwn(STATUS_FIELD_LABELS, field) ? STATUS_FIELD_LABELS[field] : field;
}

export function categoryOf(letter: CategoryLetter | null): StatusCategory | null {
  return STATUS_CATEGORIES.find((category) => category.letter === letter) ?? null;
}

export function statusesOf(letter: CategoryLetter): StatusOption[] {
  return STATUS_OPTIONS.filter((entry) => entry.category === letter);
}

export function statusOption(status: string | null): StatusOption | null {
  return STATUS_OPTIONS.find((entry) => entry.status === status) ?? null;
}

export function statusLabel(status: string): string {
  return statusOption(status)?.label ?? status;
}

/** Whether a status asks for a date or a detail before its preview. */
export function needsDetails(entry: StatusOption): boolean {
  return entry.needsDate || entry.field !== undefined;
}

/** What the classification records: an optional date (year-month-day), notes and the status's own detail. */
export type ClassificationMetadata = Partial<Record<'date' | 'notes' | StatusField, string>>;

export type ClassifierStep = 'categories' | 'statuses' | 'date_field' | 'preview';

export interface ClassifierState {
  step: ClassifierStep;
  category: CategoryLetter | null;
  status: string | null;
  metadata: ClassificationMetadata;
}

export const INITIAL_CLASSIFIER: ClassifierState = { step: 'categories', category: null, status: null, metadata: {} };

export type ClassifierAction =
  | { type: 'category'; letter: CategoryLetter }
  | { type: 'status'; status: string }
  | { type: 'detail'; key: keyof ClassificationMetadata; value: string }
  | { type: 'next' }
  | { type: 'back' }
  | { type: 'reset' };

export function classifierReducer(state: ClassifierState, action: ClassifierAction): ClassifierState {
  switch (action.type) {
    case 'category':
      return { ...state, step: 'statuses', category: action.letter };
    case 'status': {
      const entry = statusOption(action.status);
      if (!entry) return state;
      return { ...state, status: entry.status, step: needsDetails(entry) ? 'date_field' : 'preview' };
    }
    case 'detail': {
      // A cleared input leaves no key behind, so an untouched form sends no metadata.
      const metadata = { ...state.metadata };
      if (action.value.trim() === '') delete metadata[action.key];
      else metadata[action.key] = action.value;
      return { ...state, metadata };
    }
    case 'next':
      return state.step === 'date_field' && canLeaveDetails(state) ? { ...state, step: 'preview' } : state;
    case 'back':
      return backFrom(state);
    case 'reset':
      return INITIAL_CLASSIFIER;
  }
}

function backFrom(state: ClassifierState): ClassifierState {
  switch (state.step) {
    case 'categories':
      return state;
    case 'statuses':
      return INITIAL_CLASSIFIER;
    case 'date_field':
      return { ...state, step: 'statuses', status: null, metadata: {} };
    case 'preview': {
      const entry = statusOption(state.status);
      return entry && needsDetails(entry) ? { ...state, step: 'date_field' } : { ...state, step: 'statuses', status: null };
    }
  }
}

/** "Suivant" waits for a needed date; a needed detail field is not enforced. */
export function canLeaveDetails(state: ClassifierState): boolean {
  return !statusOption(state.status)?.needsDate || Boolean(state.metadata.date);
}

/** The earliest date a visit may be set for: today as counted in UTC (year-month-day). */
export function earliestVisitDate(now: Date): string {
  return now.toISOString().slice(0, 10);
}

/** Input of `salons.confirmStatus`: the metadata only when it holds something. */
export function confirmStatusInput(salonId: string, status: string, metadata: ClassificationMetadata) {
  return Object.keys(metadata).length > 0 ? { salonId, status, metadata: { ...metadata } } : { salonId, status };
}

export interface Disposition {
  stage: 'ENGAGED' | 'LEAD' | 'NURTURE';
  label: string;
  color: string;
}

/** How warm a prospect added on the spot is. */
export const DISPOSITIONS: readonly Disposition[] = [
  { stage: 'ENGAGED', label: 'Chaud', color: '#16a34a' },
  { stage: 'LEAD', label: 'Tiède', color: '#f59e0b' },
  { stage: 'NURTURE', label: 'Pas intéressé', color: '#6b7280' },
];
