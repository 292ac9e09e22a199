// Asks before removing a zone.
import { AlertDialog } from 'radix-ui';

export interface DeleteZoneDialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  onConfirm: () => void;
}

export function DeleteZoneDialog({ open, onOpenChange, onConfirm }: DeleteZoneDialogProps) {
  return (
    <AlertDialog.Root open={open} onOpenChange={onOpenChange}>
      <AlertDialog.Portal>
        <AlertDialog.Overlay className="zone-dialog__overlay" onClick={() => onOpenChange(false)} />
        <AlertDialog.Content className="zone-dialog" aria-describedby={undefined}>
          <AlertDialog.Title className="zone-dialog__title">Supprimer cette zone ?</AlertDialog.Title>
          <div className="zone-dialog__actions">
            <AlertDialog.Cancel asChild>
              <button type="button" className="button">
                Annuler
              </button>
            </AlertDialog.Cancel>
            <AlertDialog.Action asChild>
              <button type="button" className="button zone-dialog__confirm" onClick={onConfirm}>
                Supprimer
              </button>
            </AlertDialog.Action>
          </div>
        </AlertDialog.Content>
      </AlertDialog.Portal>
    </AlertDialog.Root>
  );
}
