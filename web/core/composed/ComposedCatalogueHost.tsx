/** Mounted once by the application shell: keeps the composed catalogue and the composer's instructions running. */
import { useEffect } from 'react';
import { isDesktopHost } from '../../bridge/detect';
import { startComposedCatalogue } from './composedCatalogue';
import { startComposerInstructions } from './composerInstructions';

export function ComposedCatalogueHost() {
  useEffect(() => {
    if (!isDesktopHost()) return;
    const stopCatalogue = startComposedCatalogue();
    const stopInstructions = startComposerInstructions();
    return () => {
      stopInstructions();
      stopCatalogue();
    };
  }, []);
  return null;
}
