import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { App } from './ui/App';
import { connectUsageRecorder } from './account/usageRecording';

connectUsageRecorder();

const root = document.getElementById('root');
if (!root) throw new Error('Élément racine introuvable');
createRoot(root).render(
  <StrictMode>
    <App />
  </StrictMode>,
);
