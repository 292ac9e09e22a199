// The sound output of both decks, offered only where the platform lets the page choose it.
import { useAudioGraph } from '../../core/audio/AudioGraphContext';
import { useAudioOutput } from '../../core/audio/useAudioOutput';

export function OutputDeviceRow() {
  const { audioRefA, audioRefB, engine } = useAudioGraph();
  // The decks exist once the engine does; reading them at render follows its arrival.
  const deckA = engine ? audioRefA.current : null;
  const deckB = engine ? audioRefB.current : null;
  const { sinkId, supported, picking, pickOutput, reset } = useAudioOutput(deckA, deckB);
  if (!supported) return null;
  return (
    <div className="settings-row">
      <div className="settings-row__text">
        <span className="settings-label">Sortie audio</span>
        <p className="settings-help">{sinkId ? 'Sortie choisie' : 'Sortie par défaut du système'}</p>
      </div>
      <div className="settings-row__actions">
        {sinkId && (
          <button type="button" className="button" onClick={reset}>
            Sortie par défaut
          </button>
        )}
        <button type="button" className="button" disabled={picking} onClick={() => void pickOutput()}>
          Choisir la sortie audio
        </button>
      </div>
    </div>
  );
}
