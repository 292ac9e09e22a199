/**
 * Asks how a generated playlist joins the shop's library: followed (kept up to date by the service) or
 * duplicated (a frozen copy the shop manages). The dialog stays open when the request fails.
 */
import { Dialog, RadioGroup } from 'radix-ui';
import { Bookmark, Copy, X } from 'lucide-react';
import type { DefaultPlaylist } from '../../account/rpc/rpcContract';
import { useRpcMutation } from '../../account/rpc/useRpc';
import { NOTICES } from '../../core/notices/notices';
import { recordUsageEvent } from '../../core/usage/recorder';

export type AddMode = 'follow' | 'duplicate';

export interface FollowDuplicateModalProps {
  playlist: DefaultPlaylist | null;
  open: boolean;
  onOpenChange: (open: boolean) => void;
  /** The last choice, kept by the page between openings. */
  mode: AddMode;
  onModeChange: (mode: AddMode) => void;
}

const OPTIONS = [
  { mode: 'follow', label: 'Suivre', hint: 'Mises à jour auto par Calmeria chaque semaine', Icon: Bookmark },
  { mode: 'duplicate', label: 'Dupliquer', hint: 'À moi de gérer la liste, ajouts/suppressions libres', Icon: Copy },
] as const;

const INFO: Readonly<Record<AddMode, string>> = {
  follow: 'Vous verrez les nouveautés que Calmeria ajoute à cette playlist.',
  duplicate: 'Vous démarrez avec une copie figée. Les évolutions Calmeria ne vous toucheront pas.',
};

export function FollowDuplicateModal({ playlist, open, onOpenChange, mode, onModeChange }: FollowDuplicateModalProps) {
  const follow = useRpcMutation('playlists.followDefault');
  const duplicate = useRpcMutation('playlists.duplicateDefault');
  const busy = follow.isPending || duplicate.isPending;
  const name = playlist?.name ?? '';

  const confirm = async () => {
    if (!playlist || busy) return;
    recordUsageEvent('follow_duplicate_modal_confirmed', { playlistId: playlist.id, mode });
    try {
      if (mode === 'follow') {
        const result = await follow.mutateAsync({ playlistId: playlist.id });
        NOTICES.playlistFollowed(result?.name ?? name);
      } else {
        const result = await duplicate.mutateAsync({ playlistId: playlist.id });
        NOTICES.playlistDuplicated(result?.name ?? name);
      }
      onOpenChange(false);
    } catch {
      // Nothing changed: the dialog stays open and its buttons are enabled again.
    }
  };

  return (
    <Dialog.Root open={open && playlist !== null} onOpenChange={(next) => (busy && !next ? undefined : onOpenChange(next))}>
      <Dialog.Portal>
        <Dialog.Overlay className="library-dialog__overlay" />
        <Dialog.Content className="library-dialog">
          <Dialog.Title className="library-dialog__title">{`Ajouter “${name}” à votre bibliothèque`}</Dialog.Title>
          <Dialog.Description className="library-dialog__text">Comment souhaitez-vous l’ajouter ?</Dialog.Description>
          <RadioGroup.Root
            className="library-modes"
            aria-label="Mode d'ajout"
            value={mode}
            onValueChange={(value) => onModeChange(value as AddMode)}
          >
            {OPTIONS.map(({ mode: value, label, hint, Icon }) => (
              <RadioGroup.Item key={value} value={value} className="library-mode">
                <Icon size={20} aria-hidden="true" />
                <span className="library-mode__text">
                  <span className="library-mode__label">{label}</span>
                  <span className="library-mode__hint">{hint}</span>
                </span>
              </RadioGroup.Item>
            ))}
          </RadioGroup.Root>
          <p className="library-dialog__info">{INFO[mode]}</p>
          <div className="library-dialog__actions">
            <button type="button" className="button" disabled={busy} onClick={() => onOpenChange(false)}>
              Annuler
            </button>
            <button type="button" className="button button--primary" disabled={busy} onClick={() => void confirm()}>
              {busy ? '…' : mode === 'follow' ? 'Suivre' : 'Dupliquer'}
            </button>
          </div>
          <Dialog.Close asChild>
            <button type="button" className="icon-button library-dialog__close" aria-label="Fermer" disabled={busy}>
              <X size={18} aria-hidden="true" />
            </button>
          </Dialog.Close>
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
