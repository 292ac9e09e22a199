/** A prospect's sheet: contact data, the latest activities, one-tap actions and a quick note. */
import { Calendar, Check, Clock, MessageSquare, Navigation, Phone, Tag, User, X } from 'lucide-react';
import { useState, type ReactNode } from 'react';
import { pointOf } from '../../account/field/distance';
import {
  activityTitle,
  addressLine,
  channelIcon,
  classifierName,
  formatActivityDate,
  formatNextContact,
  phoneOf,
  shortName,
} from '../../account/field/prospects';
import { rpcQueryKey } from '../../account/rpc/rpcQueries';
import type { CrmActivity, ProspectRecord } from '../../account/rpc/rpcContract';
import { useRpcMutation, useRpcQuery, useRpcQueryCache } from '../../account/rpc/useRpc';
import { CONFIG } from '../../core/config';
import { FIELD_NOTICES } from '../../core/notices/fieldNotices';
import { haptic } from '../components/haptics';
import { FieldSheet, FieldSheetTitle } from './FieldSheet';
import { StatusClassifierSheet } from './StatusClassifierSheet';

const HISTORY_LENGTH = 8;

/**
 * Where "Itinéraire" leads: the device's map app at the coordinates, else the configured map search for the
 * address (none when no map search is configured).
 */
export function directionsLink(prospect: ProspectRecord, mapSearchUrl: string = CONFIG.mapSearchUrl): string | null {
  const point = pointOf(prospect);
  if (point) return `geo:${point.latitude},${point.longitude}?q=${encodeURIComponent(shortName(prospect))}`;
  const address = addressLine(prospect);
  if (!address || !mapSearchUrl) return null;
  const url = new URL(mapSearchUrl);
  url.searchParams.set('q', address);
  return url.toString();
}

function InfoRow({ label, value }: { label: string; value: string | null }) {
  if (!value) return null;
  return (
    <div className="prospect-detail__row">
      <dt>{label}</dt>
      <dd>{value}</dd>
    </div>
  );
}

function Section({ icon, title, children }: { icon: ReactNode; title: string; children: ReactNode }) {
  return (
    <section className="prospect-detail__section">
      <h3 className="prospect-detail__heading">
        {icon}
        {title}
      </h3>
      {children}
    </section>
  );
}

function DetailBody({ prospect, activities }: { prospect: ProspectRecord; activities: CrmActivity[] }) {
  const queryClient = useRpcQueryCache();
  const [note, setNote] = useState('');
  const [classifying, setClassifying] = useState(false);
  const invalidateActivities = () =>
    void queryClient.invalidateQueries({ queryKey: rpcQueryKey('crmActivities.list', { salonId: prospect.id, limit: 20 }) });

  const visit = useRpcMutation('crmActivities.logD2DVisit', { onSuccess: invalidateActivities });
  const saveNote = useRpcMutation('crmActivities.createNote', {
    onSuccess: () => {
      invalidateActivities();
      haptic('success');
      FIELD_NOTICES.noteSaved();
      setNote('');
    },
    onError: () => FIELD_NOTICES.noteSaveFailed(),
  });

  const phone = phoneOf(prospect);
  const directions = directionsLink(prospect);

  return (
    <>
      <Section icon={<User size={16} aria-hidden="true" />} title="Informations">
        <dl className="prospect-detail__info">
          <InfoRow label="Adresse" value={addressLine(prospect)} />
          <InfoRow label="SIRET" value={prospect.siret ?? null} />
          <InfoRow label="Tél" value={phone} />
          <InfoRow label="Email" value={prospect.email ?? null} />
          <InfoRow label="Prochain contact" value={formatNextContact(prospect.nextActionAt)} />
        </dl>
      </Section>

      <Section icon={<Clock size={16} aria-hidden="true" />} title="Historique">
        {activities.length === 0 ? (
          <p className="field-muted">Aucune activité.</p>
        ) : (
          <ul className="prospect-detail__history">
            {activities.slice(0, HISTORY_LENGTH).map((activity) => (
              <li key={activity.id}>
                <span aria-hidden="true">{channelIcon(activity.channel)}</span>
                <span className="prospect-detail__activity">{activityTitle(activity)}</span>
                <span className="field-muted">{formatActivityDate(activity.createdAt)}</span>
              </li>
            ))}
          </ul>
        )}
      </Section>

      <Section icon={null} title="Actions">
        <div className="prospect-detail__actions">
          {phone ? (
            <a className="field-action" href={`tel:${phone.replace(/\s+/g, '')}`} onClick={() => haptic('light')}>
              <Phone size={18} aria-hidden="true" /> Appeler
            </a>
          ) : null}
          {directions ? (
            <a className="field-action" href={directions} target="_blank" rel="noopener noreferrer" onClick={() => haptic('light')}>
              <Navigation size={18} aria-hidden="true" /> Itinéraire
            </a>
          ) : null}
          <button
            type="button"
            className="field-action"
            onClick={() => {
              haptic('light');
              visit.mutate({ salonId: prospect.id, subject: 'Visite D2D enregistrée' });
              FIELD_NOTICES.visitLogged();
            }}
          >
            <Check size={18} aria-hidden="true" /> Marquer visité
          </button>
          <button type="button" className="field-action" aria-label="RDV — Sprint 5" disabled>
            <Calendar size={18} aria-hidden="true" /> RDV
          </button>
          <button
            type="button"
            className="field-action"
            aria-label="Classer ce prospect"
            onClick={() => {
              haptic('light');
              setClassifying(true);
            }}
          >
            <Tag size={18} aria-hidden="true" /> Classer
          </button>
        </div>
      </Section>

      <Section icon={<MessageSquare size={16} aria-hidden="true" />} title="Note rapide">
        <form
          className="field-form"
          onSubmit={(event) => {
            event.preventDefault();
            if (note.trim() !== '') saveNote.mutate({ salonId: prospect.id, body: note.trim() });
          }}
        >
          <textarea
            className="field-input"
            rows={3}
            aria-label="Note rapide"
            placeholder="Ajouter une note…"
            value={note}
            onChange={(event) => setNote(event.target.value)}
          />
          <button type="submit" className="field-button field-button--primary" disabled={saveNote.isPending || note.trim() === ''}>
            {saveNote.isPending ? 'Enregistrement…' : 'Sauvegarder la note'}
          </button>
        </form>
      </Section>

      {classifying ? (
        <StatusClassifierSheet
          open
          onClose={() => setClassifying(false)}
          prospectId={prospect.id}
          prospectName={classifierName(prospect, 'detail')}
        />
      ) : null}
    </>
  );
}

export interface ProspectDetailSheetProps {
  prospectId: string | null;
  open: boolean;
  onClose: () => void;
}

export function ProspectDetailSheet({ prospectId, open, onClose }: ProspectDetailSheetProps) {
  const active = open && prospectId !== null;
  const record = useRpcQuery('salons.byId', { id: prospectId ?? '' }, { enabled: active });
  const activities = useRpcQuery('crmActivities.list', { salonId: prospectId ?? '', limit: 20 }, { enabled: active });
  const prospect = record.data?.salon ?? null;
  const loading = record.isPending && record.fetchStatus !== 'idle';
  const list = Array.isArray(activities.data?.activities) ? activities.data.activities : [];

  const header = (
    <div className="field-sheet__header">
      <div className="field-sheet__bar">
        <FieldSheetTitle>{loading ? '…' : shortName(prospect)}</FieldSheetTitle>
        {!loading && prospect?.lifecycleStage ? <span className="field-badge">{prospect.lifecycleStage}</span> : null}
        <button type="button" className="field-icon-button" aria-label="Fermer" onClick={onClose}>
          <X size={20} aria-hidden="true" />
        </button>
      </div>
    </div>
  );

  return (
    <FieldSheet open={active} onClose={onClose} label="Détail prospect" maxHeightPercent={80} header={header} testId="prospect-detail">
      {loading ? (
        <div className="field-spinner" role="status" aria-label="Chargement du prospect" />
      ) : prospect ? (
        <DetailBody prospect={prospect} activities={list} />
      ) : (
        <p className="field-muted">Prospect introuvable.</p>
      )}
    </FieldSheet>
  );
}
