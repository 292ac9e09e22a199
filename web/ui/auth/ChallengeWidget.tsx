/**
 * The bot challenge of the e-mail forms. Loads the challenge script on first use, yields a token on
 * success and forgets it (null) when the challenge fails or expires. `reset` is called after every
 * submission through the handle.
 */
import { useEffect, useImperativeHandle, useRef, type Ref } from 'react';
import { CONFIG } from '../../core/config';

export interface ChallengeHandle {
  reset: () => void;
}

interface ChallengeApi {
  render: (element: HTMLElement, options: Record<string, unknown>) => string;
  reset: (id: string) => void;
  remove: (id: string) => void;
}

const SCRIPT_URL = 'https://challenges.cloudflare.com/turnstile/v0/api.js?render=explicit';
let scriptPromise: Promise<ChallengeApi> | null = null;

function loadChallengeApi(): Promise<ChallengeApi> {
  const existing = (window as { turnstile?: ChallengeApi }).turnstile;
  if (existing) return Promise.resolve(existing);
  scriptPromise ??= new Promise<ChallengeApi>((resolve, reject) => {
    const script = document.createElement('script');
    script.src = SCRIPT_URL;
    script.async = true;
    script.onload = () => {
      const api = (window as { turnstile?: ChallengeApi }).turnstile;
      if (api) resolve(api);
      else reject(new Error('challenge script without its interface'));
    };
    script.onerror = () => {
      scriptPromise = null;
      reject(new Error('challenge script failed to load'));
    };
    document.head.appendChild(script);
  });
  return scriptPromise;
}

export interface ChallengeWidgetProps {
  theme: 'dark' | 'light';
  onToken: (token: string | null) => void;
  ref?: Ref<ChallengeHandle>;
}

export function ChallengeWidget({ theme, onToken, ref }: ChallengeWidgetProps) {
  const container = useRef<HTMLDivElement>(null);
  const widgetId = useRef<string | null>(null);
  const apiRef = useRef<ChallengeApi | null>(null);
  const onTokenRef = useRef(onToken);
  onTokenRef.current = onToken;

  useImperativeHandle(ref, () => ({
    reset: () => {
      if (apiRef.current && widgetId.current) apiRef.current.reset(widgetId.current);
    },
  }));

  useEffect(() => {
    let active = true;
    loadChallengeApi()
      .then((api) => {
        if (!active || !container.current) return;
        apiRef.current = api;
        widgetId.current = api.render(container.current, {
          sitekey: CONFIG.challengeSiteKey,
          theme,
          language: 'fr',
          appearance: 'interaction-only',
          callback: (token: string) => onTokenRef.current(token),
          'error-callback': () => onTokenRef.current(null),
          'expired-callback': () => onTokenRef.current(null),
        });
      })
      .catch((error: unknown) => console.warn('[Challenge] unavailable:', error));
    return () => {
      active = false;
      if (apiRef.current && widgetId.current) apiRef.current.remove(widgetId.current);
      widgetId.current = null;
    };
  }, [theme]);

  return <div className="challenge-widget" ref={container} />;
}
