// The ten-band equaliser's controls, over the application's one equaliser (`useEqualizer`), which owns
// the bands, the presets, their storage and the filters in the audio graph.
import { EQ_FREQUENCIES_HZ, EQ_MAX_GAIN_DB, EQ_MIN_GAIN_DB, EQ_PRESET_NAMES } from '../../core/audio/equalizer';
import { useEqualizer } from '../../core/audio/useEqualizer';

const CUSTOM_PRESET = 'custom';

export function frequencyLabel(hz: number): string {
  return hz < 1000 ? `${hz}Hz` : `${hz / 1000}kHz`;
}

export function gainLabel(db: number): string {
  return db > 0 ? `+${db}dB` : `${db}dB`;
}

function presetLabel(name: string): string {
  return name.charAt(0).toUpperCase() + name.slice(1);
}

export function EqualizerPanel() {
  const { preset, bands, setBandGain, applyPreset, ensureInitialized } = useEqualizer();

  const choosePreset = (name: string) => {
    applyPreset(name);
    ensureInitialized();
  };

  const moveBand = (index: number, gain: number) => {
    setBandGain(index, gain);
    ensureInitialized();
  };

  return (
    <div className="equalizer" role="group" aria-label="Égaliseur 10 bandes">
      <div className="equalizer__presets">
        <label htmlFor="eq-preset-select" className="settings-label">
          Preset :
        </label>
        <select id="eq-preset-select" className="settings-select" value={preset} onChange={(event) => choosePreset(event.target.value)}>
          {EQ_PRESET_NAMES.map((name) => (
            <option key={name} value={name}>
              {presetLabel(name)}
            </option>
          ))}
          {preset === CUSTOM_PRESET && <option value={CUSTOM_PRESET}>Personnalisé</option>}
        </select>
        <button type="button" className="button" aria-label="Réinitialiser l'égaliseur (flat)" onClick={() => choosePreset('flat')}>
          Réinitialiser
        </button>
      </div>
      <div className="equalizer__bands" role="group" aria-label="Bandes de fréquence">
        {EQ_FREQUENCIES_HZ.map((frequency, index) => {
          const gain = bands[index] ?? 0;
          const label = frequencyLabel(frequency);
          return (
            <div className="equalizer__band" key={frequency}>
              <span className="equalizer__gain">{gainLabel(gain)}</span>
              <input
                type="range"
                className="equalizer__slider"
                min={EQ_MIN_GAIN_DB}
                max={EQ_MAX_GAIN_DB}
                step={0.5}
                value={gain}
                aria-orientation="vertical"
                aria-label={`${label}: ${gain > 0 ? '+' : ''}${gain} dB`}
                aria-valuemin={EQ_MIN_GAIN_DB}
                aria-valuemax={EQ_MAX_GAIN_DB}
                aria-valuenow={gain}
                onChange={(event) => moveBand(index, Number(event.target.value))}
              />
              <span className="equalizer__frequency">{label}</span>
            </div>
          );
        })}
      </div>
    </div>
  );
}
