/**
 * The zones view (`/zones`): the shop's broadcast zones with their state, play/pause and volume; adding,
 * renaming and deleting zones; aligning the ambiance of every zone at once. Zones come from `useZones`
 * (the service's, then the local ones); the view holds only its display state.
 */
import { Plus, Sparkles } from 'lucide-react';
import { useRef, useState } from 'react';
import { useAuth } from '../../account/auth/AuthProvider';
import { useRpcQuery } from '../../account/rpc/useRpc';
import { useBusinessProfile } from '../../core/business/businessProfile';
import type { Zone } from '../../core/zones/zoneRecord';
import { useZones } from '../../core/zones/ZonesProvider';
import { ZoneCard, type NameEditing } from '../zones/ZoneCard';
import { useZoneActions } from '../zones/useZoneActions';
import '../zones/zones.css';

/** Business type used to align ambiances when the profile has none. */
const DEFAULT_BUSINESS_TYPE = 'hotel';
/** Longest name that can be typed. */
export const ZONE_NAME_MAX_LENGTH = 80;

function Footer() {
  return (
    <footer className="zones-footer">
      Multi-zone B2B — Cloudflare Durable Objects Hibernation API + WebSocket temps réel. <strong>Phase 3</strong> : zones réelles depuis
      Drizzle/Supabase, état synchronisé via DO.
    </footer>
  );
}

export default function ZonesView() {
  const { user } = useAuth();
  if (user === null) {
    return (
      <div className="zones-view">
        <p className="zones-signed-out">Connectez-vous pour gérer vos zones.</p>
      </div>
    );
  }
  return <ZonesPanel />;
}

function ZonesPanel() {
  const { zones, isLoading, serviceAvailable } = useZones();
  const actions = useZoneActions();
  const businessType = useBusinessProfile((profile) => profile.businessType) ?? DEFAULT_BUSINESS_TYPE;
  const { data: shop } = useRpcQuery('salons.mineCurrent', undefined, { enabled: serviceAvailable });

  const [addOpen, setAddOpen] = useState(false);
  const [editingId, setEditingId] = useState<string | null>(null);
  const [typedName, setTypedName] = useState('');
  const [creating, setCreating] = useState(false);
  const [aligning, setAligning] = useState(false);
  // A rename in flight: Enter then the field's blur must not send it twice.
  const renaming = useRef(false);

  const closeAddForm = () => {
    setAddOpen(false);
    setTypedName('');
  };

  const create = async () => {
    const name = typedName.trim();
    if (name === '' || creating) return;
    setCreating(true);
    try {
      await actions.create(name);
      closeAddForm();
    } finally {
      setCreating(false);
    }
  };

  const endEditing = () => {
    setEditingId(null);
    setTypedName('');
  };

  const saveName = async (zone: Zone) => {
    if (renaming.current) return;
    const name = typedName.trim();
    if (name === '') {
      setEditingId(null);
      return;
    }
    renaming.current = true;
    try {
      if (await actions.rename(zone, name)) endEditing();
    } finally {
      renaming.current = false;
    }
  };

  const align = async () => {
    setAligning(true);
    try {
      await actions.alignAmbiances(zones, businessType);
    } finally {
      setAligning(false);
    }
  };

  const editingFor = (zone: Zone): NameEditing => ({
    active: editingId === zone.id,
    typedName,
    onTypedNameChange: setTypedName,
    onStart: () => {
      setEditingId(zone.id);
      setTypedName(zone.name);
    },
    onSave: () => void saveName(zone),
    onCancel: endEditing,
  });

  return (
    <div className="zones-view">
      <header className="zones-header">
        <div>
          <h1 className="zones-header__title">Zones</h1>
          <p className="zones-header__text">Gérez vos espaces de diffusion</p>
        </div>
        <div className="zones-header__actions">
          {serviceAvailable && zones.length >= 2 ? (
            <button type="button" className="button" disabled={aligning} onClick={() => void align()}>
              <Sparkles size={16} aria-hidden="true" />
              Synchroniser ambiances
            </button>
          ) : null}
          {addOpen ? null : (
            <button type="button" className="button button--primary" onClick={() => setAddOpen(true)}>
              <Plus size={16} aria-hidden="true" />
              Ajouter une zone
            </button>
          )}
        </div>
      </header>

      {addOpen ? (
        <form
          className="zones-add"
          onSubmit={(event) => {
            event.preventDefault();
            void create();
          }}
        >
          <input
            className="zones-add__field"
            aria-label="Nom de la nouvelle zone"
            placeholder="Ex: Terrasse, VIP, Cuisine…"
            value={typedName}
            maxLength={ZONE_NAME_MAX_LENGTH}
            autoFocus
            onChange={(event) => setTypedName(event.target.value)}
          />
          <button type="submit" className="button button--primary" disabled={creating}>
            Créer
          </button>
          <button type="button" className="button" onClick={closeAddForm}>
            Annuler
          </button>
        </form>
      ) : null}

      {isLoading ? (
        <p className="zones-message" role="status">
          Chargement des zones…
        </p>
      ) : zones.length === 0 ? (
        <p className="zones-message">Aucune zone. Cliquez sur "Ajouter une zone" pour commencer.</p>
      ) : (
        <div className="zones-list">
          {zones.map((zone) => (
            <ZoneCard
              key={zone.id}
              zone={zone}
              actions={actions}
              editing={editingFor(zone)}
              nameMaxLength={ZONE_NAME_MAX_LENGTH}
              salonId={shop?.salonId ?? null}
              businessProfileId={shop?.businessProfileId ?? null}
            />
          ))}
        </div>
      )}
      <Footer />
    </div>
  );
}
