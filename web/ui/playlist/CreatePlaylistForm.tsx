/**
 * The inline form of the add menus that names a new playlist: Enter creates, Escape cancels, and the
 * create button waits for a name that is not blank.
 */
import { useEffect, useRef, useState, type KeyboardEvent } from 'react';
import { Check, X } from 'lucide-react';

export const PLAYLIST_NAME_MAX = 60;
/** The field takes the focus once the menu around it has settled. */
const FOCUS_DELAY_MS = 30;

export function CreatePlaylistForm({ onCreate, onCancel }: { onCreate: (name: string) => void; onCancel: () => void }) {
  const [name, setName] = useState('');
  const fieldRef = useRef<HTMLInputElement>(null);
  useEffect(() => {
    const timer = setTimeout(() => fieldRef.current?.focus(), FOCUS_DELAY_MS);
    return () => clearTimeout(timer);
  }, []);
  const trimmed = name.trim();
  const create = () => {
    if (!trimmed) return;
    onCreate(trimmed);
    setName('');
  };
  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'Enter') {
      event.preventDefault();
      create();
    } else if (event.key === 'Escape') {
      event.preventDefault();
      event.stopPropagation();
      setName('');
      onCancel();
    }
  };
  return (
    <div className="menu-create-form">
      <input
        ref={fieldRef}
        type="text"
        placeholder="Nom de la playlist"
        aria-label="Nom de la playlist"
        maxLength={PLAYLIST_NAME_MAX}
        value={name}
        onChange={(event) => setName(event.target.value)}
        onKeyDown={onKeyDown}
      />
      <button type="button" className="icon-button" aria-label="Annuler" onClick={onCancel}>
        <X size={16} aria-hidden="true" />
      </button>
      <button type="button" className="icon-button" aria-label="Créer la playlist" disabled={!trimmed} onClick={create}>
        <Check size={16} aria-hidden="true" />
      </button>
    </div>
  );
}
