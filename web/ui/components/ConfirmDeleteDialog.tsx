// Asks before removing something: a title, "Annuler" and "Supprimer". Each view styles it through its own
// class prefix (`{prefix}`, `{prefix}__overlay`, `__title`, `__actions`, `__confirm`).
import { AlertDialog } from 'radix-ui';

export interface ConfirmDeleteDialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  onConfirm: () => void;
  title: string;
  classPrefix: string;
}

export function ConfirmDeleteDialog({ open, onOpenChange, onConfirm, title, classPrefix }: ConfirmDeleteDialogProps) {
  return (
    <AlertDialog.Root open={open} onOpenChange={onOpenChange}>
      <AlertDialog.Portal>
        <AlertDialog.Overlay className={`${classPrefix}__overlay`} onClick={() => onOpenChange(false)} />
        <AlertDialog.Content className={classPrefix} aria-describedby={undefined}>
          <AlertDialog.Title className={`${classPrefix}__title`}>{title}</AlertDialog.Title>
          <div className={`${classPrefix}__actions`}>
            <AlertDialog.Cancel asChild>
              <button type="button" className="button">
                Annuler
              </button>
            </AlertDialog.Cancel>
            <AlertDialog.Action asChild>
              <button type="button" className={`button ${classPrefix}__confirm`} onClick={onConfirm}>
                Supprimer
              </button>
            </AlertDialog.Action>
          </div>
        </AlertDialog.Content>
      </AlertDialog.Portal>
    </AlertDialog.Root>
  );
}
