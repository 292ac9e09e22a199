import { MessageCircle } from 'lucide-react';
import './supportTrigger.css';

/** The support widget's round trigger: the whole widget while it is closed. */
export function SupportTrigger({ onOpen }: { onOpen: () => void }) {
  return (
    <button type="button" className="sav-widget-trigger queue-shift" aria-label="Ouvrir le chat support" onClick={onOpen}>
      <MessageCircle size={24} aria-hidden="true" />
    </button>
  );
}
