/**
 * The bottom sheet of field mode: dims the screen, slides up from the bottom, closes by dragging it down,
 * by the overlay or by a button of its own. Its accessible name is its fixed label (not its changing
 * title); the title heads its content.
 */
import type { ReactNode } from 'react';
import { Drawer } from 'vaul';

export interface FieldSheetProps {
  open: boolean;
  onClose: () => void;
  /** Accessible name of the sheet. */
  label: string;
  /** Highest share of the viewport the sheet may take (80 or 95). */
  maxHeightPercent: 80 | 95;
  /** The sheet's header; it must hold the `Drawer.Title` (see `FieldSheetTitle`). */
  header: ReactNode;
  children: ReactNode;
  testId?: string;
}

export function FieldSheet({ open, onClose, label, maxHeightPercent, header, children, testId }: FieldSheetProps) {
  return (
    <Drawer.Root open={open} onOpenChange={(next) => (next ? undefined : onClose())}>
      <Drawer.Portal>
        <Drawer.Overlay className="field-sheet__overlay" />
        <Drawer.Content
          className="field-sheet"
          aria-label={label}
          aria-labelledby={undefined}
          aria-describedby={undefined}
          data-testid={testId}
          style={{ maxHeight: `${maxHeightPercent}vh` }}
        >
          <div className="field-sheet__handle" aria-hidden="true" />
          {header}
          <div className="field-sheet__body" data-vaul-no-drag="">
            {children}
          </div>
        </Drawer.Content>
      </Drawer.Portal>
    </Drawer.Root>
  );
}

export function FieldSheetTitle({ children }: { children: ReactNode }) {
  return <Drawer.Title className="field-sheet__title">{children}</Drawer.Title>;
}
