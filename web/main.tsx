import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { App } from './ui/App';
import { bootstrapDesktopIpc, HostBridge } from './bridge';

// Before the first render: desktop facts, notification permission, boot-crash clearance (no-ops in a browser).
void bootstrapDesktopIpc();

const root = document.getElementById('root');
if (!root) throw new Error('Élément racine introuvable');
createRoot(root).render(
  <StrictMode>
    <HostBridge />
    <App />
  </StrictMode>,
);
