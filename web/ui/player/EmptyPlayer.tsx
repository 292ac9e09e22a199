/** The player bar before anything was chosen, in both layouts. */
import { Music } from 'lucide-react';

export function EmptyPlayer() {
  return (
    <div className="player player-empty" role="region" aria-label="Lecteur audio">
      <Music size={18} className="player-empty__icon" aria-hidden="true" />
      <span>Sélectionnez un morceau pour commencer</span>
    </div>
  );
}
