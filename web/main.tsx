import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { App } from './ui/App';
import { startUIStoreSync } from './core/stores/uiStore';
import { connectUsageRecorder } from './account/usage/usageRecording';
import { bootstrapDesktopIpc } from './bridge';
import { DesktopBridge } from './ui/shell/DesktopBridge';

// Windows of the application share the interface state over the "calmeria:ui" channel for the page's life.
startUIStoreSync();
connectUsageRecorder();
// Before the first render: desktop facts, notification permission, boot-crash clearance (no-ops in a browser).
void bootstrapDesktopIpc();

const root = document.getElementById('root');
if (!root) throw new Error('Élément racine introuvable');
createRoot(root).render(
  <StrictMode>
    <DesktopBridge />
    <App />
  </StrictMode>,
);
