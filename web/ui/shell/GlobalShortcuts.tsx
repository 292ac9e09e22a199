/**
 * The application's keyboard shortcuts, one key-down listener on the window:
 * ⌘K / Ctrl+K search palette, k kiosk (and back), Escape leaves the kiosk, Space play/pause, m mute.
 * The two that lead elsewhere hold still while the locked employee screen guards its exit.
 */
import { useEffect } from 'react';
import { useLocation, useNavigate } from '../router';
import { useUIStore } from '../../core/stores/uiStore';
import { isExitGuarded } from '../employee/exitGuard';
import { playbackCommands } from './playerPort';

export function isTextEntry(element: Element | null): boolean {
  if (!element) return false;
  if (element instanceof HTMLElement && element.isContentEditable) return true;
  return element.tagName === 'INPUT' || element.tagName === 'TEXTAREA';
}

function isButton(element: Element | null): boolean {
  return !!element && (element.tagName === 'BUTTON' || element.getAttribute('role') === 'button');
}

export function GlobalShortcuts() {
  const navigate = useNavigate();
  const { pathname } = useLocation();

  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      const focused = document.activeElement;
      if ((event.metaKey || event.ctrlKey) && event.key === 'k') {
        event.preventDefault();
        if (isExitGuarded(pathname)) return;
        const { searchOpen, setSearchOpen } = useUIStore.getState();
        setSearchOpen(!searchOpen);
        return;
      }
      if (isTextEntry(focused) || event.defaultPrevented) return;
      switch (event.key) {
        case 'k':
          if (event.metaKey || event.ctrlKey || event.altKey || isExitGuarded(pathname)) return;
          navigate(pathname === '/kiosk' ? '/' : '/kiosk');
          return;
        case 'Escape':
          if (pathname === '/kiosk') navigate('/');
          return;
        case ' ':
          if (isButton(focused)) return;
          event.preventDefault();
          playbackCommands.togglePlay();
          return;
        case 'm':
          if (event.metaKey || event.ctrlKey || event.altKey) return;
          playbackCommands.toggleMute();
          return;
      }
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, [navigate, pathname]);

  return null;
}
