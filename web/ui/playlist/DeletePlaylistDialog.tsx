// Asks before deleting one of the shop's playlists; deleting leads to the library.
import { AlertDialog } from 'radix-ui';
import { TriangleAlert } from 'lucide-react';

export interface DeletePlaylistDialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  name: string;
  onConfirm: () => void;
}

export function DeletePlaylistDialog({ open, onOpenChange, name, onConfirm }: DeletePlaylistDialogProps) {
  return (
    <AlertDialog.Root open={open} onOpenChange={onOpenChange}>
      <AlertDialog.Portal>
        <AlertDialog.Overlay className="playlist-dialog__overlay" onClick={() => onOpenChange(false)} />
        <AlertDialog.Content className="playlist-dialog playlist-dialog--alert">
          <TriangleAlert size={32} aria-hidden="true" className="playlist-dialog__warning" />
          <AlertDialog.Title className="playlist-dialog__title">Supprimer la playlist ?</AlertDialog.Title>
          <AlertDialog.Description className="playlist-dialog__text">
            La playlist <strong>{name}</strong> sera supprimée définitivement. Cette action est irréversible.
          </AlertDialog.Description>
          <div className="playlist-dialog__actions">
            <AlertDialog.Cancel asChild>
              <button type="button" className="button">
                Annuler
              </button>
            </AlertDialog.Cancel>
            <AlertDialog.Action asChild>
              <button type="button" className="button button--danger" onClick={onConfirm}>
                Supprimer
              </button>
            </AlertDialog.Action>
          </div>
        </AlertDialog.Content>
      </AlertDialog.Portal>
    </AlertDialog.Root>
  );
}
