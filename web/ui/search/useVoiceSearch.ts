/**
 * French voice input for the search bar, through the web view's speech recognition when it has one
 * (Chromium does; WebKitGTK does not, and then no microphone is offered at all). One utterance per start,
 * interim text while speaking, the cleaned final text delivered to the caller.
 */
import { useCallback, useEffect, useRef, useState } from 'react';
import { cleanVoiceTranscript } from './voiceQuery';

export const VOICE_LANG = 'fr-FR';

/** The part of the platform's recogniser this bar uses. */
export interface SpeechRecognizer {
  lang: string;
  continuous: boolean;
  interimResults: boolean;
  maxAlternatives: number;
  onresult: ((event: SpeechResultEvent) => void) | null;
  onerror: ((event: { error: string }) => void) | null;
  onend: (() => void) | null;
  start(): void;
  stop(): void;
  abort(): void;
}

export interface SpeechResultEvent {
  resultIndex: number;
  results: ArrayLike<ArrayLike<{ transcript: string }> & { isFinal: boolean }>;
}

export type SpeechRecognizerConstructor = new () => SpeechRecognizer;

/** The platform's recogniser class, standard or prefixed, or null when there is none. */
export function findSpeechRecognizer(scope: object | undefined = globalThis.window): SpeechRecognizerConstructor | null {
  if (!scope) return null;
  const candidates = scope as { SpeechRecognition?: unknown; webkitSpeechRecognition?: unknown };
  const found = candidates.SpeechRecognition ?? candidates.webkitSpeechRecognition;
  return typeof found === 'function' ? (found as SpeechRecognizerConstructor) : null;
}

export const VOICE_UNSUPPORTED_MESSAGE = 'Reconnaissance vocale non supportée sur ce navigateur.';

export function voiceErrorMessage(code: string): string {
  if (code === 'not-allowed') return "Microphone refusé. Autorisez l'accès au micro dans les paramètres.";
  if (code === 'no-speech') return 'Aucune parole détectée.';
  return `Erreur reconnaissance vocale: ${code}`;
}

export interface VoiceSearch {
  supported: boolean;
  listening: boolean;
  /** The words heard so far of the current utterance, shown in the field while they exist. */
  interim: string;
  /** The last cleaned final transcript. */
  transcript: string;
  error: string | null;
  start: () => void;
  stop: () => void;
  toggle: () => void;
}

/**
 * `onFinal` receives each cleaned final transcript. `Recognizer` defaults to the platform's; tests hand in
 * their own.
 */
export function useVoiceSearch(
  onFinal: (query: string) => void,
  Recognizer: SpeechRecognizerConstructor | null = findSpeechRecognizer(),
): VoiceSearch {
  const [listening, setListening] = useState(false);
  const [interim, setInterim] = useState('');
  const [transcript, setTranscript] = useState('');
  const [error, setError] = useState<string | null>(null);
  const recognizerRef = useRef<SpeechRecognizer | null>(null);
  const onFinalRef = useRef(onFinal);
  useEffect(() => {
    onFinalRef.current = onFinal;
  }, [onFinal]);

  const stop = useCallback(() => {
    recognizerRef.current?.stop();
  }, []);

  const start = useCallback(() => {
    setError(null);
    setInterim('');
    setTranscript('');
    if (!Recognizer) {
      setError(VOICE_UNSUPPORTED_MESSAGE);
      return;
    }
    recognizerRef.current?.abort();
    const recognizer = new Recognizer();
    recognizer.lang = VOICE_LANG;
    recognizer.continuous = false;
    recognizer.interimResults = true;
    recognizer.maxAlternatives = 1;
    recognizer.onresult = (event) => {
      let interimText = '';
      let finalText = '';
      for (let index = event.resultIndex; index < event.results.length; index += 1) {
        const result = event.results[index];
        const words = result[0]?.transcript ?? '';
        if (result.isFinal) finalText += words;
        else interimText += words;
      }
      setInterim(interimText);
      if (finalText) {
        const cleaned = cleanVoiceTranscript(finalText);
        setTranscript(cleaned);
        setInterim('');
        onFinalRef.current(cleaned);
      }
    };
    recognizer.onerror = (event) => {
      setError(voiceErrorMessage(event.error));
      setListening(false);
    };
    recognizer.onend = () => {
      if (recognizerRef.current === recognizer) recognizerRef.current = null;
      setListening(false);
      setInterim('');
    };
    recognizerRef.current = recognizer;
    try {
      recognizer.start();
      setListening(true);
    } catch (failure) {
      recognizerRef.current = null;
      setError(voiceErrorMessage(failure instanceof Error ? failure.name : String(failure)));
    }
  }, [Recognizer]);

  const toggle = useCallback(() => {
    if (recognizerRef.current) stop();
    else start();
  }, [start, stop]);

  // A recogniser left running when the bar goes away would keep the microphone open.
  useEffect(() => () => recognizerRef.current?.abort(), []);

  return { supported: Recognizer !== null, listening, interim, transcript, error, start, stop, toggle };
}
