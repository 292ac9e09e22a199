// "Application desktop": start at login, shown only inside the desktop host.
import { AlertDialog } from 'radix-ui';
import { useState } from 'react';
import { SettingsSection } from './SettingsSection';
import { useStartAtLogin } from './useStartAtLogin';

export function DesktopSection() {
  const { loading, enabled, error, changing, change } = useStartAtLogin();
  const [confirming, setConfirming] = useState(false);

  const onToggle = (checked: boolean) => {
    if (checked) void change(true);
    else setConfirming(true);
  };

  const disable = async () => {
    await change(false);
    setConfirming(false);
  };

  return (
    <SettingsSection title="Application desktop">
      {loading ? (
        <p className="settings-help">Chargement du démarrage automatique…</p>
      ) : (
        <div className="settings-row">
          <div className="settings-row__text">
            <label htmlFor="autostart-toggle" className="settings-label">
              Démarrer Calmeria automatiquement au démarrage de l'ordinateur
            </label>
            <p className="settings-help">Recommandé pour ne jamais oublier d'allumer la musique le matin</p>
            {error && (
              <p className="settings-error" role="alert">
                {error}
              </p>
            )}
          </div>
          <input
            id="autostart-toggle"
            type="checkbox"
            className="settings-switch"
            checked={enabled}
            disabled={changing}
            onChange={(event) => onToggle(event.target.checked)}
          />
        </div>
      )}
      <AlertDialog.Root open={confirming} onOpenChange={setConfirming}>
        <AlertDialog.Portal>
          <AlertDialog.Overlay className="settings-dialog__overlay" />
          <AlertDialog.Content className="settings-dialog">
            <AlertDialog.Title className="settings-dialog__title">Désactiver le démarrage automatique ?</AlertDialog.Title>
            <AlertDialog.Description className="settings-dialog__text">
              Vous devrez ouvrir Calmeria manuellement chaque matin.
            </AlertDialog.Description>
            <div className="settings-dialog__actions">
              <AlertDialog.Cancel asChild>
                <button type="button" className="button">
                  Annuler
                </button>
              </AlertDialog.Cancel>
              <button type="button" className="button settings-button--danger" disabled={changing} onClick={() => void disable()}>
                Désactiver quand même
              </button>
            </div>
          </AlertDialog.Content>
        </AlertDialog.Portal>
      </AlertDialog.Root>
    </SettingsSection>
  );
}
