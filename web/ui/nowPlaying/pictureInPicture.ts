/**
 * The document picture-in-picture window of the full screen: a 360 × 100 window that carries the page's
 * style sheets and a small base style, forgotten again when it closes.
 */
import { useCallback, useEffect, useState } from 'react';

export const PIP_WIDTH = 360;
export const PIP_HEIGHT = 100;

export const PIP_BASE_STYLE =
  'body { background: #181818; color: #ffffff; margin: 0; font-family: system-ui, -apple-system, "Segoe UI", Roboto, "Helvetica Neue", Arial, sans-serif; }';

interface DocumentPictureInPicture {
  requestWindow(options: { width: number; height: number }): Promise<Window>;
}

export function documentPictureInPicture(): DocumentPictureInPicture | null {
  if (typeof window === 'undefined') return null;
  const api = (window as { documentPictureInPicture?: DocumentPictureInPicture }).documentPictureInPicture;
  return api && typeof api.requestWindow === 'function' ? api : null;
}

/** Copies every style sheet link and style element of `from` into `to`, then adds the base style. */
export function dressPictureInPictureDocument(from: Document, to: Document): void {
  for (const node of from.querySelectorAll<HTMLLinkElement | HTMLStyleElement>('link[rel="stylesheet"], style')) {
    const copy = to.importNode(node, true);
    // The new window has no address of its own: links keep the page's absolute address.
    if (node.tagName === 'LINK') copy.setAttribute('href', (node as HTMLLinkElement).href);
    to.head.appendChild(copy);
  }
  const base = to.createElement('style');
  base.textContent = PIP_BASE_STYLE;
  to.head.appendChild(base);
}

export interface PictureInPicture {
  supported: boolean;
  pipWindow: Window | null;
  open: () => Promise<void>;
  close: () => void;
}

export function usePictureInPicture(): PictureInPicture {
  const [pipWindow, setPipWindow] = useState<Window | null>(null);
  const supported = documentPictureInPicture() !== null;

  const open = useCallback(async () => {
    const api = documentPictureInPicture();
    if (!api) return;
    try {
      const opened = await api.requestWindow({ width: PIP_WIDTH, height: PIP_HEIGHT });
      dressPictureInPictureDocument(document, opened.document);
      opened.addEventListener('pagehide', () => setPipWindow((current) => (current === opened ? null : current)), { once: true });
      setPipWindow(opened);
    } catch (error) {
      console.warn('PiP open failed:', error);
    }
  }, []);

  const close = useCallback(() => {
    pipWindow?.close();
    setPipWindow(null);
  }, [pipWindow]);

  // The window goes with the page.
  useEffect(() => () => pipWindow?.close(), [pipWindow]);

  return { supported, pipWindow, open, close };
}
