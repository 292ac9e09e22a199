// Browser side of the settings equaliser test: the settings page's equaliser panel inside a real
// audio-graph provider, mounted into the engine page on demand.
import { createRoot } from 'react-dom/client';
import { AudioGraphProvider } from '../../core/audio/AudioGraphContext';
import { EqualizerPanel } from '../../ui/settings/EqualizerPanel';

export function mountEqualizerPanel(): void {
  const root = document.createElement('div');
  document.body.append(root);
  createRoot(root).render(
    <AudioGraphProvider>
      <EqualizerPanel />
    </AudioGraphProvider>,
  );
}
