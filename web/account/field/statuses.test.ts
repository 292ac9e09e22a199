import { describe, expect, it } from 'vitest';
import {
  canLeaveDetails,
  classifierReducer,
  confirmStatusInput,
  earliestVisitDate,
  fieldLabel,
  INITIAL_CLASSIFIER,
  STATUS_CATEGORIES,
  STATUS_OPTIONS,
  statusesOf,
  type ClassifierAction,
  type ClassifierState,
} from './statuses';

const run = (...actions: ClassifierAction[]): ClassifierState => actions.reduce(classifierReducer, INITIAL_CLASSIFIER);
const pick = (status: string): ClassifierAction[] => [
  { type: 'category', letter: status[0] as 'A' },
  { type: 'status', status },
];

describe('the status vocabulary', () => {
  it('has 23 statuses in six categories, each under its own letter', () => {
    expect(STATUS_OPTIONS).toHaveLength(23);
    expect(STATUS_CATEGORIES.map((category) => [category.letter, statusesOf(category.letter).length])).toEqual([
      ['A', 3],
      ['B', 5],
      ['C', 4],
      ['D', 4],
      ['E', 3],
      ['F', 4],
    ]);
    expect(fieldLabel('competitorName')).toBe('Nom du concurrent');
    expect(fieldLabel('unknownField')).toBe('unknownField');
  });
});

describe('classifierReducer', () => {
  it.each([
    // status, step after choosing it, step after "back" from the preview
    ['A_TO_VISIT', 'preview', 'statuses'],
    ['B_DEMO_SCHEDULED', 'date_field', 'date_field'],
    ['D_COMPETITOR_LOCKED', 'date_field', 'date_field'],
    ['E_CARD_LEFT_EMPLOYEE', 'date_field', 'date_field'],
    ['F_CLIENT_HEALTHY', 'preview', 'statuses'],
  ])('%s goes to %s, and back from its preview to %s', (status, afterChoice, afterBack) => {
    const chosen = run(...pick(status));
    expect(chosen.step).toBe(afterChoice);
    const atPreview =
      chosen.step === 'preview'
        ? chosen
        : classifierReducer(classifierReducer(chosen, { type: 'detail', key: 'date', value: '2027-01-05' }), { type: 'next' });
    expect(atPreview.step).toBe('preview');
    const back = classifierReducer(atPreview, { type: 'back' });
    expect(back.step).toBe(afterBack);
    // Back to the list forgets the status; back to the details keeps what was typed.
    expect(back.status).toBe(afterBack === 'statuses' ? null : status);
  });

  it('keeps "Suivant" shut until a needed date is chosen, and lets a needed field through empty', () => {
    const demo = run(...pick('B_DEMO_SCHEDULED'));
    expect(canLeaveDetails(demo)).toBe(false);
    expect(classifierReducer(demo, { type: 'next' }).step).toBe('date_field');
    expect(canLeaveDetails(classifierReducer(demo, { type: 'detail', key: 'date', value: '2027-01-05' }))).toBe(true);

    const competitor = run(...pick('D_COMPETITOR_LOCKED'));
    expect(canLeaveDetails(competitor)).toBe(true);
    expect(classifierReducer(competitor, { type: 'next' }).step).toBe('preview');
  });

  it('steps back one level at a time, forgetting what the level chose', () => {
    const typed = run(...pick('E_BOSS_ABSENT_REVISIT'), { type: 'detail', key: 'bossSchedule', value: 'le matin' });
    const toStatuses = classifierReducer(typed, { type: 'back' });
    expect(toStatuses).toEqual({ step: 'statuses', category: 'E', status: null, metadata: {} });
    expect(classifierReducer(toStatuses, { type: 'back' })).toEqual(INITIAL_CLASSIFIER);
    expect(classifierReducer(INITIAL_CLASSIFIER, { type: 'back' })).toBe(INITIAL_CLASSIFIER);
  });

  it('drops a cleared input from the metadata, and ignores an unknown status', () => {
    const typed = run(
      ...pick('C_NOT_RIGHT_TIME'),
      { type: 'detail', key: 'notes', value: 'rappeler' },
      { type: 'detail', key: 'notes', value: '  ' },
    );
    expect(typed.metadata).toEqual({});
    const unknown = run({ type: 'category', letter: 'A' }, { type: 'status', status: 'Z_NOPE' });
    expect(unknown).toMatchObject({ step: 'statuses', status: null });
  });
});

describe('confirmStatusInput', () => {
  it.each([
    [{}, { salonId: 's1', status: 'A_TO_VISIT' }],
    [{ notes: 'repasser' }, { salonId: 's1', status: 'A_TO_VISIT', metadata: { notes: 'repasser' } }],
    [
      { date: '2027-01-05', bossSchedule: 'lundi' },
      { salonId: 's1', status: 'A_TO_VISIT', metadata: { date: '2027-01-05', bossSchedule: 'lundi' } },
    ],
  ])('metadata %o', (metadata, input) => {
    expect(confirmStatusInput('s1', 'A_TO_VISIT', metadata)).toEqual(input);
  });
});

describe('earliestVisitDate', () => {
  it('is today as counted in UTC', () => {
    // 23:30 on the 31st in UTC is already the 1st in Paris; the earliest date stays the 31st.
    expect(earliestVisitDate(new Date('2026-12-31T23:30:00Z'))).toBe('2026-12-31');
  });
});
