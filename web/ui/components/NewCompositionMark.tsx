// "Nouveau" beside a track composed on this computer in the last day; nothing for any other track.
import { isNewComposition } from '../../core/composed/composedTrack';
import type { Track } from '../../core/tracks';
import { useMinuteClock } from './useMinuteClock';

export const NEW_COMPOSITION_TEXT = 'Nouveau';
const NEW_COMPOSITION_TIP = 'Composé sur cet ordinateur ces dernières 24 heures';

export function NewCompositionMark({ track, now }: { track: Track; now?: number }) {
  const clock = useMinuteClock();
  if (!isNewComposition(track, now ?? clock)) return null;
  return (
    <span className="new-composition-mark" title={NEW_COMPOSITION_TIP}>
      {NEW_COMPOSITION_TEXT}
    </span>
  );
}
