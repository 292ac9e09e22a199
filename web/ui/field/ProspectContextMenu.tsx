/** The menu of a prospect row (long press or its "Plus d'actions" button). */
import { useEffect, useRef } from 'react';
import { haptic } from '../components/haptics';

export interface ProspectContextMenuProps {
  title: string;
  onClose: () => void;
  onClassify: () => void;
  onInterested: () => void;
  onBossAbsent: () => void;
}

export function ProspectContextMenu({ title, onClose, onClassify, onInterested, onBossAbsent }: ProspectContextMenuProps) {
  const menuRef = useRef<HTMLDivElement>(null);
  useEffect(() => {
    menuRef.current?.querySelector<HTMLButtonElement>('[role="menuitem"]')?.focus();
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') onClose();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [onClose]);

  const items: { label: string; color?: string; run: () => void }[] = [
    { label: 'Classer (23 statuses)', color: '#2563eb', run: () => (onClose(), onClassify()) },
    { label: 'Demo planifiée ✓', color: '#16a34a', run: () => (onInterested(), onClose()) },
    { label: 'Patron absent ✗', color: '#7c3aed', run: () => (onBossAbsent(), onClose()) },
    { label: 'Note rapide', color: '#6b7280', run: onClose },
    { label: 'Annuler', run: onClose },
  ];

  return (
    <div className="prospect-menu">
      {/* Closed on a new press, not on a click: lifting the finger of the long press that opened the
          menu would otherwise close it at once. */}
      <div className="prospect-menu__overlay" aria-hidden="true" onPointerDown={onClose} />
      <div ref={menuRef} className="prospect-menu__panel" role="menu" aria-label="Actions sur ce prospect">
        <p className="prospect-menu__title">{title}</p>
        {items.map((item) => (
          <button
            key={item.label}
            type="button"
            role="menuitem"
            className="prospect-menu__item"
            style={item.color ? { color: item.color } : undefined}
            onClick={() => {
              haptic('light');
              item.run();
            }}
          >
            {item.label}
          </button>
        ))}
      </div>
    </div>
  );
}
