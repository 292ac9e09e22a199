/**
 * The floating add button and its sheet: locate the user, offer the businesses registered within 100 m,
 * then a short form that creates the prospect and logs the visit.
 */
import { MapPin, Plus, Search, X } from 'lucide-react';
import { useEffect, useId, useState } from 'react';
import type { CompanyCandidate } from '../../account/directory/companyDirectory';
import { currentPosition } from '../../account/field/position';
import { createProspectOnSite, nearbyCandidates, type QuickAddForm } from '../../account/field/quickAdd';
import { DISPOSITIONS, type Disposition } from '../../account/field/statuses';
import { useRpcClient } from '../../account/rpc/RpcProvider';
import { FIELD_NOTICES } from '../../core/notices/fieldNotices';
import { haptic } from '../components/haptics';
import { FieldSheet, FieldSheetTitle } from './FieldSheet';

/** How the sheet finds the user and the businesses around; tests and page harnesses pass their own. */
export interface QuickAddServices {
  locate?: typeof currentPosition;
  findNearby?: typeof nearbyCandidates;
}

type Step = 'locating' | 'picking' | 'form';

const EMPTY_FORM: QuickAddForm = { name: '', siret: null, phone: '', email: '', note: '', nextContact: '' };

function QuickAddBody({ onDone, services }: { onDone: () => void; services: QuickAddServices }) {
  const client = useRpcClient();
  const [step, setStep] = useState<Step>('locating');
  const [candidates, setCandidates] = useState<CompanyCandidate[]>([]);
  const [form, setForm] = useState<QuickAddForm>(EMPTY_FORM);
  const [disposition, setDisposition] = useState<Disposition['stage']>('LEAD');
  const [saving, setSaving] = useState(false);
  const ids = useId();

  useEffect(() => {
    let active = true;
    const locate = services.locate ?? currentPosition;
    const findNearby = services.findNearby ?? nearbyCandidates;
    void (async () => {
      const located = await locate({ highAccuracy: true, timeoutMs: 8_000, optionsOnWeb: true });
      const found = located.ok ? await findNearby(located.position) : [];
      if (!active) return;
      setCandidates(found);
      setStep(found.length > 0 ? 'picking' : 'form');
    })();
    return () => {
      active = false;
    };
  }, [services.locate, services.findNearby]);

  const set = (key: keyof QuickAddForm) => (event: { target: { value: string } }) =>
    setForm((current) => ({ ...current, [key]: event.target.value }));

  const submit = async () => {
    if (form.name.trim() === '') {
      FIELD_NOTICES.nameRequired();
      return;
    }
    setSaving(true);
    try {
      await createProspectOnSite(client, form);
      haptic('success');
      FIELD_NOTICES.prospectAdded(form.name);
      onDone();
    } catch {
      FIELD_NOTICES.addFailed();
    } finally {
      setSaving(false);
    }
  };

  if (step === 'locating') {
    return (
      <div className="quick-add__locating" role="status">
        <MapPin size={28} aria-hidden="true" />
        <p>Localisation en cours…</p>
      </div>
    );
  }

  if (step === 'picking') {
    return (
      <div className="quick-add__picking">
        <p className="field-form__label">Commerces dans 100m :</p>
        {candidates.map((candidate, index) => (
          <button
            key={`${candidate.siret}-${index}`}
            type="button"
            className="quick-add__candidate"
            onClick={() => {
              haptic('light');
              setForm({ ...EMPTY_FORM, name: candidate.name, siret: candidate.siret || null });
              setStep('form');
            }}
          >
            <span className="quick-add__candidate-name">{candidate.name}</span>
            {candidate.address ? <span className="field-muted">{candidate.address}</span> : null}
            {candidate.siret ? <span className="field-muted">{`SIRET ${candidate.siret}`}</span> : null}
          </button>
        ))}
        <button
          type="button"
          className="quick-add__candidate quick-add__candidate--manual"
          onClick={() => {
            haptic('light');
            setForm(EMPTY_FORM);
            setStep('form');
          }}
        >
          <Search size={16} aria-hidden="true" /> Saisir manuellement
        </button>
      </div>
    );
  }

  return (
    <form
      className="field-form"
      noValidate
      onSubmit={(event) => {
        event.preventDefault();
        void submit();
      }}
    >
      <label className="field-form__row">
        <span className="field-form__label">
          Commerce <span className="field-required">*</span>
        </span>
        <input
          className="field-input"
          type="text"
          required
          placeholder="Nom du commerce"
          autoComplete="organization"
          value={form.name}
          onChange={set('name')}
        />
      </label>
      <label className="field-form__row">
        <span className="field-form__label">
          Téléphone <span className="field-required">*</span>
        </span>
        <input
          className="field-input"
          type="tel"
          inputMode="numeric"
          placeholder="06 00 00 00 00"
          autoComplete="tel"
          value={form.phone}
          onChange={set('phone')}
        />
      </label>
      <fieldset className="field-form__row quick-add__dispositions">
        <legend className="field-form__label">
          Disposition <span className="field-required">*</span>
        </legend>
        <div className="quick-add__disposition-options">
          {DISPOSITIONS.map((entry) => {
            const chosen = entry.stage === disposition;
            return (
              <label
                key={entry.stage}
                className="quick-add__disposition"
                style={chosen ? { borderColor: entry.color, background: `${entry.color}18`, color: entry.color } : undefined}
              >
                <input
                  type="radio"
                  name="status"
                  id={`${ids}-${entry.stage}`}
                  value={entry.stage}
                  checked={chosen}
                  onChange={() => {
                    haptic('light');
                    setDisposition(entry.stage);
                  }}
                />
                {entry.label}
              </label>
            );
          })}
        </div>
      </fieldset>
      <label className="field-form__row">
        <span className="field-form__label">
          Email <span className="field-muted">(optionnel)</span>
        </span>
        <input
          className="field-input"
          type="email"
          inputMode="email"
          placeholder="contact@commerce.fr"
          autoComplete="email"
          value={form.email}
          onChange={set('email')}
        />
      </label>
      <label className="field-form__row">
        <span className="field-form__label">
          Note <span className="field-muted">(optionnel)</span>
        </span>
        <textarea
          className="field-input"
          rows={2}
          placeholder="Objection, contexte, infos utiles…"
          value={form.note}
          onChange={set('note')}
        />
      </label>
      <label className="field-form__row">
        <span className="field-form__label">
          Prochain contact <span className="field-muted">(optionnel)</span>
        </span>
        <input className="field-input" type="datetime-local" value={form.nextContact} onChange={set('nextContact')} />
      </label>
      <button type="submit" className="field-button field-button--primary" disabled={saving || form.name.trim() === ''}>
        {saving ? 'Enregistrement…' : 'Créer le prospect'}
      </button>
    </form>
  );
}

export function QuickAddProspect({ services = {} }: { services?: QuickAddServices }) {
  const [open, setOpen] = useState(false);
  // Each opening starts a fresh form.
  const [opening, setOpening] = useState(0);
  const close = () => setOpen(false);
  const header = (
    <div className="field-sheet__header">
      <div className="field-sheet__bar">
        <span className="field-sheet__spacer" />
        <FieldSheetTitle>Nouveau prospect</FieldSheetTitle>
        <button type="button" className="field-icon-button" aria-label="Fermer" onClick={close}>
          <X size={20} aria-hidden="true" />
        </button>
      </div>
    </div>
  );
  return (
    <>
      <button
        type="button"
        className="field-fab"
        aria-label="Ajouter un prospect"
        data-testid="field-fab"
        onClick={() => {
          haptic('light');
          setOpening((count) => count + 1);
          setOpen(true);
        }}
      >
        <Plus size={26} aria-hidden="true" />
      </button>
      <FieldSheet open={open} onClose={close} label="Nouveau prospect" maxHeightPercent={95} header={header} testId="quick-add">
        {open ? <QuickAddBody key={opening} onDone={close} services={services} /> : null}
      </FieldSheet>
    </>
  );
}
