/**
 * The small popover that holds the volume slider where the bar is too narrow for it, beside the speaker
 * button that owns its open state. A module of its own: the popover primitive is fetched at the first
 * opening, not with the player bar.
 */
import type { ReactNode, RefObject } from 'react';
import { Popover } from 'radix-ui';

export interface VolumePopoverProps {
  id: string;
  anchorRef: RefObject<HTMLButtonElement | null>;
  onClose: () => void;
  children: ReactNode;
}

export function VolumePopover({ id, anchorRef, onClose, children }: VolumePopoverProps) {
  return (
    <Popover.Root open onOpenChange={(next) => (next ? undefined : onClose())}>
      <Popover.Anchor virtualRef={anchorRef} />
      <Popover.Portal>
        <Popover.Content
          id={id}
          className="player-volume__popover"
          side="top"
          sideOffset={10}
          collisionPadding={12}
          // The speaker button toggles the popover itself: a press on it is not a press outside.
          onInteractOutside={(event) => {
            if (anchorRef.current?.contains(event.target as Node)) event.preventDefault();
          }}
          onCloseAutoFocus={(event) => event.preventDefault()}
          onEscapeKeyDown={() => anchorRef.current?.focus()}
        >
          {children}
        </Popover.Content>
      </Popover.Portal>
    </Popover.Root>
  );
}

export default VolumePopover;
