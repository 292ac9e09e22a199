// "Nouvelles compositions": the music composed on this computer, its space and its removal. Shown once the
// desktop host has answered.
import { AlertDialog } from 'radix-ui';
import { useId, useState } from 'react';
import {
  removeAllCompositions,
  setCompositionCap,
  setCompositionEnabled,
  useComposedCatalogue,
} from '../../core/composed/composedCatalogue';
import { keptCompositionIds } from '../../core/composed/composerInstructions';
import { COMPOSER_CAP_CHOICES, COMPOSER_STATE_LABELS, formatBytes, spaceUsedLine } from '../../core/composed/composerTexts';
import { SettingsSection } from './SettingsSection';

export function CompositionSection() {
  const available = useComposedCatalogue((state) => state.available);
  const enabled = useComposedCatalogue((state) => state.enabled);
  const composerState = useComposedCatalogue((state) => state.state);
  const bytesUsed = useComposedCatalogue((state) => state.bytesUsed);
  const capBytes = useComposedCatalogue((state) => state.capBytes);
  const count = useComposedCatalogue((state) => state.storedCount);
  const [confirming, setConfirming] = useState(false);
  const [removeKept, setRemoveKept] = useState(false);
  const [removing, setRemoving] = useState(false);
  const [outcome, setOutcome] = useState<string | null>(null);
  const capId = useId();
  if (!available) return null;

  const caps = COMPOSER_CAP_CHOICES.includes(capBytes) ? COMPOSER_CAP_CHOICES : [...COMPOSER_CAP_CHOICES, capBytes].sort((a, b) => a - b);

  const openConfirmation = () => {
    setRemoveKept(false);
    setOutcome(null);
    setConfirming(true);
  };

  const removeAll = async () => {
    setRemoving(true);
    try {
      const removed = await removeAllCompositions(removeKept ? [] : keptCompositionIds());
      setOutcome(removed === 1 ? '1 composition supprimée' : `${removed} compositions supprimées`);
    } catch {
      setOutcome("Les compositions n'ont pas pu être supprimées");
    } finally {
      setRemoving(false);
      setConfirming(false);
    }
  };

  return (
    <SettingsSection title="Nouvelles compositions">
      <div className="settings-row">
        <div className="settings-row__text">
          <label htmlFor="composer-toggle" className="settings-label">
            Nouvelles compositions
          </label>
          <p className="settings-help">
            Calmeria compose de nouveaux morceaux sur cet ordinateur, sans gêner la musique en cours.{' '}
            {COMPOSER_STATE_LABELS[enabled ? composerState : 'off']}.
          </p>
        </div>
        <input
          id="composer-toggle"
          type="checkbox"
          className="settings-switch"
          checked={enabled}
          onChange={(event) => void setCompositionEnabled(event.target.checked)}
        />
      </div>
      <div className="settings-row">
        <div className="settings-row__text">
          <label htmlFor={capId} className="settings-label">
            Espace réservé
          </label>
          <p className="settings-help" data-testid="composer-space">
            {count === 1 ? '1 composition' : `${count} compositions`} · {spaceUsedLine(bytesUsed, capBytes)}
          </p>
        </div>
        <select
          id={capId}
          className="settings-select"
          value={capBytes}
          onChange={(event) => void setCompositionCap(Number(event.target.value))}
        >
          {caps.map((bytes) => (
            <option key={bytes} value={bytes}>
              {formatBytes(bytes)}
            </option>
          ))}
        </select>
      </div>
      <div className="settings-row">
        <div className="settings-row__text">
          <p className="settings-help">Les compositions que vous aimez ou avez ajoutées à vos playlists sont toujours gardées.</p>
          {outcome && (
            <p className="settings-help" role="status">
              {outcome}
            </p>
          )}
        </div>
        <button type="button" className="button settings-button--danger" disabled={count === 0} onClick={openConfirmation}>
          Supprimer toutes les compositions
        </button>
      </div>
      <AlertDialog.Root open={confirming} onOpenChange={setConfirming}>
        <AlertDialog.Portal>
          <AlertDialog.Overlay className="settings-dialog__overlay" />
          <AlertDialog.Content className="settings-dialog">
            <AlertDialog.Title className="settings-dialog__title">Supprimer toutes les compositions ?</AlertDialog.Title>
            <AlertDialog.Description className="settings-dialog__text">
              Les morceaux composés sur cet ordinateur seront effacés. Ceux que vous aimez ou avez ajoutés à vos playlists sont gardés.
            </AlertDialog.Description>
            <label className="settings-dialog__text">
              <input type="checkbox" checked={removeKept} onChange={(event) => setRemoveKept(event.target.checked)} /> Supprimer aussi les
              compositions aimées ou ajoutées à vos playlists
            </label>
            <div className="settings-dialog__actions">
              <AlertDialog.Cancel asChild>
                <button type="button" className="button">
                  Annuler
                </button>
              </AlertDialog.Cancel>
              <button type="button" className="button settings-button--danger" disabled={removing} onClick={() => void removeAll()}>
                Supprimer
              </button>
            </div>
          </AlertDialog.Content>
        </AlertDialog.Portal>
      </AlertDialog.Root>
    </SettingsSection>
  );
}
