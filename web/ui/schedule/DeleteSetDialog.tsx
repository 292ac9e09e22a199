// Asks before removing one programmation (a set of days and its grid).
import { AlertDialog } from 'radix-ui';

export interface DeleteSetDialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  onConfirm: () => void;
}

export function DeleteSetDialog({ open, onOpenChange, onConfirm }: DeleteSetDialogProps) {
  return (
    <AlertDialog.Root open={open} onOpenChange={onOpenChange}>
      <AlertDialog.Portal>
        <AlertDialog.Overlay className="schedule-dialog__overlay" onClick={() => onOpenChange(false)} />
        <AlertDialog.Content className="schedule-dialog" aria-describedby={undefined}>
          <AlertDialog.Title className="schedule-dialog__title">Supprimer cette programmation ?</AlertDialog.Title>
          <div className="schedule-dialog__actions">
            <AlertDialog.Cancel asChild>
              <button type="button" className="button">
                Annuler
              </button>
            </AlertDialog.Cancel>
            <AlertDialog.Action asChild>
              <button type="button" className="button schedule-dialog__confirm" onClick={onConfirm}>
                Supprimer
              </button>
            </AlertDialog.Action>
          </div>
        </AlertDialog.Content>
      </AlertDialog.Portal>
    </AlertDialog.Root>
  );
}
