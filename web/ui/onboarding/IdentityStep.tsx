/**
 * Step 6: the establishment's identity for the broadcast certificate. The fields start from what the
 * service knows of the shop (once, when the step opens); "Continuer →" needs the four text fields and a
 * SIRET of exactly 14 digits (spaces allowed while typing).
 */
import { useEffect, useId, useRef } from 'react';
import { useRpcQuery } from '../../account/rpc/useRpc';
import { useBusinessProfile } from '../../core/business/businessProfile';
import {
  SIRET_MAX_LENGTH,
  isIdentityComplete,
  prefilledIdentity,
  siretError,
  type EstablishmentIdentity,
} from '../../core/onboarding/answers';
import { StepFrame, StepNav } from './QuestionSteps';

interface Field {
  name: keyof EstablishmentIdentity;
  label: string;
  placeholder: string;
}

const FIELDS: readonly Field[] = [
  { name: 'legalName', label: 'Raison sociale', placeholder: 'Ex. : SAS Le Comptoir du Marché' },
  { name: 'siret', label: 'SIRET', placeholder: '14 chiffres — ex. : 12345678901234' },
  { name: 'representativeName', label: 'Nom du gérant / représentant', placeholder: 'Ex. : Marie Dupont' },
  { name: 'address', label: "Adresse de l'établissement", placeholder: 'Ex. : 12 rue de la Paix, 75002 Paris' },
  { name: 'sonorizedZones', label: 'Zone(s) sonorisée(s)', placeholder: 'Ex. : Salle principale + terrasse' },
];

export interface IdentityStepProps {
  identity: EstablishmentIdentity;
  onChange: (identity: EstablishmentIdentity) => void;
  onBack: () => void;
  onSubmit: () => void;
}

/** Fills the fields once from the service's profile, when it answers while the step is open. */
function usePrefill(onChange: (identity: EstablishmentIdentity) => void, current: EstablishmentIdentity): void {
  const { data, isSuccess } = useRpcQuery('businessProfile.get');
  const done = useRef(false);
  const latest = useRef({ onChange, current });
  latest.current = { onChange, current };
  useEffect(() => {
    if (done.current || !isSuccess) return;
    done.current = true;
    const localName = useBusinessProfile.getState().businessName;
    const known = prefilledIdentity(data, localName);
    const { current: typed, onChange: change } = latest.current;
    // What the user already typed wins over the service's values.
    const merged = { ...known };
    for (const key of Object.keys(typed) as (keyof EstablishmentIdentity)[]) if (typed[key] !== '') merged[key] = typed[key];
    change(merged);
  }, [data, isSuccess]);
}

export function IdentityStep({ identity, onChange, onBack, onSubmit }: IdentityStepProps) {
  const id = useId();
  usePrefill(onChange, identity);
  const siretProblem = siretError(identity.siret);
  const complete = isIdentityComplete(identity);

  return (
    <StepFrame
      title="Plus qu'une étape — votre Certificat de diffusion"
      text="Ces informations permettent à Calmeria de générer votre certificat de diffusion personnalisé, à présenter en cas de contrôle pour justifier la conformité de votre diffusion musicale."
    >
      <form
        className="onboarding-identity"
        noValidate
        onSubmit={(event) => {
          event.preventDefault();
          if (complete) onSubmit();
        }}
      >
        {FIELDS.map((field) => {
          const inputId = `${id}-${field.name}`;
          const isSiret = field.name === 'siret';
          const errorId = `${inputId}-error`;
          return (
            <div key={field.name} className="onboarding-field">
              <label htmlFor={inputId} className="onboarding-field__label">
                {field.label}
              </label>
              <input
                id={inputId}
                className="onboarding-field__input"
                placeholder={field.placeholder}
                value={identity[field.name]}
                autoComplete="off"
                {...(isSiret
                  ? {
                      inputMode: 'numeric' as const,
                      maxLength: SIRET_MAX_LENGTH,
                      'aria-invalid': siretProblem !== null,
                      'aria-describedby': siretProblem ? errorId : undefined,
                    }
                  : {})}
                onChange={(event) => onChange({ ...identity, [field.name]: event.target.value })}
              />
              {isSiret && siretProblem ? (
                <p id={errorId} className="onboarding-field__error" role="alert">
                  {siretProblem}
                </p>
              ) : null}
            </div>
          );
        })}
        <StepNav onBack={onBack}>
          <button type="submit" className="button button--primary" disabled={!complete}>
            Continuer →
          </button>
        </StepNav>
      </form>
    </StepFrame>
  );
}
