/**
 * Files a prospect under one of the sales statuses: category, status, the date or detail it needs, then
 * a preview of what the service will do, and the confirmation.
 */
import { Check, ChevronLeft, X } from 'lucide-react';
import { useReducer } from 'react';
import {
  canLeaveDetails,
  categoryOf,
  classifierReducer,
  confirmStatusInput,
  earliestVisitDate,
  fieldLabel,
  INITIAL_CLASSIFIER,
  STATUS_CATEGORIES,
  statusesOf,
  statusOption,
  type ClassifierState,
} from '../../account/field/statuses';
import { rpcQueryKey } from '../../account/rpc/rpcQueries';
import { useRpcMutation, useRpcQuery, useRpcQueryCache } from '../../account/rpc/useRpc';
import { FIELD_NOTICES } from '../../core/notices/fieldNotices';
import { haptic } from '../components/haptics';
import { FieldSheet, FieldSheetTitle } from './FieldSheet';

export interface StatusClassifierSheetProps {
  open: boolean;
  onClose: () => void;
  prospectId: string;
  prospectName: string | null;
  onConfirmed?: () => void;
}

function titleOf(state: ClassifierState): string {
  switch (state.step) {
    case 'categories':
      return 'Classer le prospect';
    case 'statuses':
      return categoryOf(state.category)?.label ?? 'Classer le prospect';
    case 'date_field':
      return statusOption(state.status)?.label ?? 'Classer le prospect';
    case 'preview':
      return 'Confirmer';
  }
}

export function StatusClassifierSheet({ open, onClose, prospectId, prospectName, onConfirmed }: StatusClassifierSheetProps) {
  const [state, dispatch] = useReducer(classifierReducer, INITIAL_CLASSIFIER);
  const queryClient = useRpcQueryCache();
  const option = statusOption(state.status);
  const category = categoryOf(state.category);

  const preview = useRpcQuery(
    'salons.previewStatusActions',
    { salonId: prospectId, status: state.status ?? '', metadata: state.metadata },
    { enabled: open && state.step === 'preview' && state.status !== null },
  );
  const confirm = useRpcMutation('salons.confirmStatus', {
    onSuccess: (_result, input) => {
      void queryClient.invalidateQueries({ queryKey: rpcQueryKey('salons.list') });
      void queryClient.invalidateQueries({ queryKey: rpcQueryKey('salons.byId', { id: input.salonId }) });
      haptic('medium');
      FIELD_NOTICES.statusUpdated(statusOption(input.status)?.label ?? input.status);
      dispatch({ type: 'reset' });
      onClose();
      onConfirmed?.();
    },
    onError: (error) => FIELD_NOTICES.statusFailed(error.message),
  });

  const close = () => {
    dispatch({ type: 'reset' });
    onClose();
  };
  const back = () => {
    haptic('light');
    dispatch({ type: 'back' });
  };

  const header = (
    <div className="field-sheet__header">
      <div className="field-sheet__bar">
        {state.step === 'categories' ? (
          <span className="field-sheet__spacer" />
        ) : (
          <button type="button" className="field-icon-button" aria-label="Retour" onClick={back}>
            <ChevronLeft size={20} aria-hidden="true" />
          </button>
        )}
        <FieldSheetTitle>{titleOf(state)}</FieldSheetTitle>
        <button type="button" className="field-icon-button" aria-label="Fermer" onClick={close}>
          <X size={20} aria-hidden="true" />
        </button>
      </div>
      {prospectName ? <p className="field-sheet__subtitle">{prospectName}</p> : null}
    </div>
  );

  const answer = preview.data;
  const actions = Array.isArray(answer?.actions) ? answer.actions.filter((action) => typeof action?.description === 'string') : [];

  return (
    <FieldSheet open={open} onClose={close} label="Classer le prospect" maxHeightPercent={95} header={header} testId="status-classifier">
      {state.step === 'categories' ? (
        <div className="classifier-categories">
          {STATUS_CATEGORIES.map((entry) => (
            <button
              key={entry.letter}
              type="button"
              className="classifier-category"
              aria-label={entry.label}
              style={{ borderColor: entry.color, background: `${entry.color}20` }}
              onClick={() => {
                haptic('light');
                dispatch({ type: 'category', letter: entry.letter });
              }}
            >
              <span className="classifier-category__letter" style={{ color: entry.color }}>
                {entry.letter}
              </span>
              <span className="classifier-category__label">{entry.label}</span>
            </button>
          ))}
        </div>
      ) : null}

      {state.step === 'statuses' && state.category ? (
        <div className="classifier-statuses">
          {statusesOf(state.category).map((entry) => (
            <button
              key={entry.status}
              type="button"
              className="classifier-status"
              aria-label={entry.label}
              style={{ borderLeftColor: category?.color }}
              onClick={() => {
                haptic('light');
                dispatch({ type: 'status', status: entry.status });
              }}
            >
              <span>{entry.label}</span>
              {entry.needsDate ? <span className="classifier-status__hint">Date requise</span> : null}
            </button>
          ))}
        </div>
      ) : null}

      {state.step === 'date_field' && option ? (
        <form
          className="field-form"
          onSubmit={(event) => {
            event.preventDefault();
            dispatch({ type: 'next' });
          }}
        >
          {option.needsDate ? (
            <label className="field-form__row">
              <span className="field-form__label">Date de rendez-vous / revisit</span>
              <input
                type="date"
                className="field-input"
                min={earliestVisitDate(new Date())}
                value={state.metadata.date ?? ''}
                onChange={(event) => dispatch({ type: 'detail', key: 'date', value: event.target.value })}
              />
            </label>
          ) : null}
          {option.field ? (
            <label className="field-form__row">
              <span className="field-form__label">{fieldLabel(option.field)}</span>
              <input
                type={option.field === 'employeeEmail' ? 'email' : 'text'}
                className="field-input"
                placeholder={fieldLabel(option.field)}
                value={state.metadata[option.field] ?? ''}
                onChange={(event) => dispatch({ type: 'detail', key: option.field!, value: event.target.value })}
              />
            </label>
          ) : null}
          <label className="field-form__row">
            <span className="field-form__label">Notes (optionnel)</span>
            <textarea
              className="field-input"
              rows={3}
              placeholder="Notes sur la visite…"
              value={state.metadata.notes ?? ''}
              onChange={(event) => dispatch({ type: 'detail', key: 'notes', value: event.target.value })}
            />
          </label>
          <button type="submit" className="field-button field-button--primary" disabled={!canLeaveDetails(state)}>
            Suivant
          </button>
        </form>
      ) : null}

      {state.step === 'preview' && option ? (
        <div className="classifier-preview">
          <p className="classifier-preview__status">
            <span className="field-dot" style={{ background: category?.color ?? '#6b7280' }} aria-hidden="true" />
            {option.label}
          </p>
          {preview.isPending && preview.fetchStatus !== 'idle' ? (
            <p className="field-muted" role="status">
              Calcul des actions…
            </p>
          ) : (
            <>
              {answer?.lifecycleChange ? (
                <section className="classifier-preview__section">
                  <h3>Lifecycle</h3>
                  <p>
                    Changement vers : <strong>{String(answer.lifecycleChange)}</strong>
                  </p>
                </section>
              ) : null}
              {actions.length > 0 ? (
                <section className="classifier-preview__section">
                  <h3>Actions automatiques</h3>
                  <ul className="classifier-preview__actions">
                    {actions.map((action, index) => (
                      <li key={index}>
                        <Check size={16} aria-hidden="true" /> {action.description}
                      </li>
                    ))}
                  </ul>
                </section>
              ) : (
                <p className="field-muted">Aucune action automatique.</p>
              )}
            </>
          )}
          <div className="classifier-preview__buttons">
            <button
              type="button"
              className="field-button field-button--primary"
              aria-busy={confirm.isPending}
              disabled={confirm.isPending}
              onClick={() => confirm.mutate(confirmStatusInput(prospectId, option.status, state.metadata))}
            >
              {confirm.isPending ? 'Enregistrement…' : 'Confirmer'}
            </button>
            <button type="button" className="field-button" disabled={confirm.isPending} onClick={back}>
              Annuler
            </button>
          </div>
        </div>
      ) : null}
    </FieldSheet>
  );
}
