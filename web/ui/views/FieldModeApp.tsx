/**
 * Field mode: the phone application of the door-to-door sales staff, over the whole screen. It checks its
 * own access: signed in, a field user, and a build with the hosted service (its records live there).
 */
import { useEffect, useState } from 'react';
import { Link, Navigate } from '../router';
import { useAuth } from '../../account/auth/AuthProvider';
import { fieldAccess } from '../../account/field/fieldAccess';
import { keepScreenAwake } from '../../account/field/keepAwake';
import { currentPosition } from '../../account/field/position';
import { CONFIG } from '../../core/config';
import { FieldBottomTabs, type FieldTab } from '../field/FieldBottomTabs';
import { FieldProfile } from '../field/FieldProfile';
import { ProspectDetailSheet } from '../field/ProspectDetailSheet';
import { ProspectList } from '../field/ProspectList';
import { QuickAddProspect, type QuickAddServices } from '../field/QuickAddProspect';
import '../field/field.css';

export interface FieldModeAppProps {
  /** Whether this build has the hosted service; the build's own setting by default. */
  serviceConfigured?: boolean;
  fieldAdminEmails?: readonly string[];
  /** Page harnesses pass their own position and directory look-ups. */
  locate?: typeof currentPosition;
  quickAdd?: QuickAddServices;
}

function FieldUnavailable() {
  return (
    <div className="field-mode-root field-mode-root--message">
      <div className="field-message" role="status">
        <h1>Mode terrain indisponible</h1>
        <p>
          Le mode terrain travaille sur les fiches prospects du service en ligne, et aucun service en ligne n’est configuré dans cette
          version.
        </p>
        <Link className="field-message__link" to="/">
          Retour à l’accueil
        </Link>
      </div>
    </div>
  );
}

function FieldScreen({ locate, quickAdd }: Pick<FieldModeAppProps, 'locate' | 'quickAdd'>) {
  const [tab, setTab] = useState<FieldTab>('list');
  const [selectedId, setSelectedId] = useState<string | null>(null);
  const [detailOpen, setDetailOpen] = useState(false);
  const [keepAwake, setKeepAwake] = useState(true);

  useEffect(() => (keepAwake ? keepScreenAwake() : undefined), [keepAwake]);

  return (
    <div className="field-mode-root" data-testid="field-mode">
      <main className="field-main">
        {tab === 'list' ? (
          <ProspectList
            locate={locate}
            onSelect={(id) => {
              setSelectedId(id);
              setDetailOpen(true);
            }}
          />
        ) : null}
        {tab === 'map' ? <p className="field-placeholder">Vue Carte — Sprint 3 (MapView)</p> : null}
        {tab === 'inbox' ? <p className="field-placeholder">Inbox — Sprint 6</p> : null}
        {tab === 'profile' ? <FieldProfile keepAwake={keepAwake} onToggleKeepAwake={() => setKeepAwake((on) => !on)} /> : null}
      </main>
      <FieldBottomTabs active={tab} onChange={setTab} />
      <QuickAddProspect services={quickAdd} />
      <ProspectDetailSheet
        prospectId={selectedId}
        open={detailOpen}
        onClose={() => {
          setDetailOpen(false);
          setSelectedId(null);
        }}
      />
    </div>
  );
}

export default function FieldModeApp({
  serviceConfigured = CONFIG.serviceConfigured,
  fieldAdminEmails = CONFIG.fieldAdminEmails,
  locate,
  quickAdd,
}: FieldModeAppProps) {
  const { user, loading } = useAuth();
  switch (fieldAccess({ loading, user, serviceConfigured, fieldAdminEmails })) {
    case 'loading':
      return (
        <div className="field-mode-root field-loading">
          <div className="field-spinner" role="status" aria-label="Chargement" />
        </div>
      );
    case 'sign-in':
      return <Navigate to="/login" replace />;
    case 'not-field-user':
      return <Navigate to="/" replace />;
    case 'no-service':
      return <FieldUnavailable />;
    case 'granted':
      return <FieldScreen locate={locate} quickAdd={quickAdd} />;
  }
}
