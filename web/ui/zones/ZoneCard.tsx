/**
 * One zone's card: its name (or the field that renames it), device badge, live connection and ambiance
 * badges, what it plays, play/pause and volume. A service zone's card keeps the zone's live connection
 * open while it is on screen and shows the live state over the record; a local zone's card has none.
 */
import { Pause, Pencil, Play, Sparkles, Trash2, Volume2 } from 'lucide-react';
import { useEffect, useState, type ReactNode } from 'react';
import { getAccessToken } from '../../account/auth/accessToken';
import { useZoneSocket } from '../../account/zones/useZoneSocket';
import type { ZoneLiveState } from '../../account/zones/zoneConnection';
import type { Zone } from '../../core/zones/zoneRecord';
import { ConfirmDeleteDialog } from '../components/ConfirmDeleteDialog';
import { displayZone, volumePercent, zoneLabelName, zoneName } from './zoneDisplay';
import { canConnectLive, useZoneLiveSettings } from './zoneLive';
import type { ZoneActions } from './useZoneActions';

/** The name editing shared with the view (one typed name for the add form and the rename field). */
export interface NameEditing {
  active: boolean;
  typedName: string;
  onTypedNameChange: (name: string) => void;
  onStart: () => void;
  /** Saves the typed name (blur or Enter). */
  onSave: () => void;
  onCancel: () => void;
}

export interface ZoneCardProps {
  zone: Zone;
  actions: ZoneActions;
  editing: NameEditing;
  /** Zone names are at most this long when typed. */
  nameMaxLength: number;
  salonId?: string | null;
  businessProfileId?: string | null;
}

type LiveStatus = 'connected' | 'reconnecting' | 'none';

export function ZoneCard(props: ZoneCardProps) {
  return props.zone.isLocal ? <ZoneCardBody {...props} live={null} liveStatus="none" /> : <ServiceZoneCard {...props} />;
}

function ServiceZoneCard(props: ZoneCardProps) {
  const settings = useZoneLiveSettings();
  const token = getAccessToken();
  const socket = useZoneSocket({
    zoneId: props.zone.id,
    token,
    salonId: props.salonId,
    businessProfileId: props.businessProfileId,
    origin: settings.origin,
    createSocket: settings.createSocket,
  });
  const status: LiveStatus = socket.connected ? 'connected' : canConnectLive(settings, token) ? 'reconnecting' : 'none';
  return <ZoneCardBody {...props} live={socket.zoneState} liveStatus={status} />;
}

function LiveBadge({ status }: { status: LiveStatus }) {
  if (status === 'connected') {
    return (
      <span className="zone-live zone-live--on" title="WebSocket connecté" role="img" aria-label="WebSocket connecté">
        ●
      </span>
    );
  }
  if (status === 'reconnecting') {
    return (
      <span className="zone-live zone-live--off" title="Connexion en direct perdue : nouvelle tentative automatique" role="status">
        Reconnexion…
      </span>
    );
  }
  return null;
}

function IconButton({ label, title, onClick, children }: { label: string; title: string; onClick: () => void; children: ReactNode }) {
  return (
    <button type="button" className="icon-button zone-card__icon" title={title} aria-label={label} onClick={onClick}>
      {children}
    </button>
  );
}

function ZoneCardBody({
  zone,
  actions,
  editing,
  nameMaxLength,
  live,
  liveStatus,
}: ZoneCardProps & { live: ZoneLiveState | null; liveStatus: LiveStatus }) {
  const shown = displayZone(zone, live);
  const [confirming, setConfirming] = useState(false);
  const [commandRunning, setCommandRunning] = useState(false);
  // The slider follows the hand while the service has not answered yet.
  const [draftVolume, setDraftVolume] = useState<number | null>(null);
  useEffect(() => setDraftVolume(null), [shown.volume]);
  const volume = draftVolume ?? shown.volume;
  const name = zoneName(zone);
  const labelName = zoneLabelName(zone);

  const togglePlay = async () => {
    setCommandRunning(true);
    try {
      await actions.togglePlay(zone, shown.isPlaying);
    } finally {
      setCommandRunning(false);
    }
  };

  const changeVolume = (next: number) => {
    if (!Number.isFinite(next)) return;
    if (!zone.isLocal) setDraftVolume(next);
    void actions.setVolume(zone, next);
  };

  return (
    <article className={`zone-card zone-card-${zone.deviceType}`} aria-label={labelName}>
      <div className="zone-card__header">
        {editing.active ? (
          <input
            className="zone-card__name-field"
            aria-label={`Nouveau nom de ${labelName}`}
            value={editing.typedName}
            maxLength={nameMaxLength}
            autoFocus
            onChange={(event) => editing.onTypedNameChange(event.target.value)}
            onBlur={editing.onSave}
            onKeyDown={(event) => {
              if (event.key === 'Enter') {
                event.preventDefault();
                editing.onSave();
              } else if (event.key === 'Escape') {
                event.preventDefault();
                editing.onCancel();
              }
            }}
          />
        ) : (
          <div className="zone-card__title">
            <h2 className="zone-card__name" title={name}>
              {name}
            </h2>
            <span className={`zone-badge zone-badge-${zone.deviceType}`}>{zone.deviceType.toUpperCase()}</span>
            <LiveBadge status={liveStatus} />
            {shown.ambiance !== null ? (
              <span className="zone-ambiance" title={`Ambiance: ${shown.ambiance}`} role="img" aria-label={`Ambiance: ${shown.ambiance}`}>
                <Sparkles size={14} aria-hidden="true" />
              </span>
            ) : null}
          </div>
        )}
        <div className="zone-card__tools">
          <IconButton label={`Renommer ${labelName}`} title="Renommer" onClick={editing.onStart}>
            <Pencil size={16} aria-hidden="true" />
          </IconButton>
          <IconButton label={`Supprimer ${labelName}`} title="Supprimer" onClick={() => setConfirming(true)}>
            <Trash2 size={16} aria-hidden="true" />
          </IconButton>
        </div>
      </div>
      <p className="zone-card__status">{shown.currentTrackId !== null ? `▶ Track #${shown.currentTrackId}` : 'Aucun morceau en cours'}</p>
      <div className="zone-card__controls">
        <button
          type="button"
          className={shown.isPlaying ? 'button zone-card__play zone-card__play--on' : 'button zone-card__play'}
          aria-label={shown.isPlaying ? 'Pause' : 'Lecture'}
          disabled={commandRunning}
          onClick={() => void togglePlay()}
        >
          {shown.isPlaying ? <Pause size={16} aria-hidden="true" /> : <Play size={16} aria-hidden="true" />}
          <span>{shown.isPlaying ? 'En lecture' : 'Pause'}</span>
        </button>
        <div className="zone-card__volume">
          <Volume2 size={16} aria-hidden="true" className="zone-card__speaker" />
          <input
            type="range"
            min={0}
            max={1}
            step={0.01}
            value={volume}
            aria-label={`Volume ${labelName}`}
            onChange={(event) => changeVolume(Number(event.target.value))}
          />
          <span className="zone-card__percent">{volumePercent(volume)}</span>
        </div>
      </div>
      <ConfirmDeleteDialog
        open={confirming}
        onOpenChange={setConfirming}
        onConfirm={() => void actions.remove(zone)}
        title="Supprimer cette zone ?"
        classPrefix="zone-dialog"
      />
    </article>
  );
}
