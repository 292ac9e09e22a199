// The home page's search bar alone, from the source tree, for its page test: the choices it hands to its
// page are collected in `chosen`; `installFakeSpeech` stands in for the web view's speech recogniser.
import { createRoot } from 'react-dom/client';
import { BrowserRouter } from '../../ui/router';
import { InlineSearchBar } from '/ui/search/InlineSearchBar.tsx';
import '/ui/styles.css';

export const chosen = [];

const instances = [];
const listening = () => instances.findLast((instance) => instance.started);

/** A recogniser that hears what the test says through `speak`. */
export function installFakeSpeech() {
  // Chromium has both names; the bar takes the standard one first.
  window.SpeechRecognition = window.webkitSpeechRecognition = class {
    lang = '';
    continuous = true;
    interimResults = false;
    maxAlternatives = 0;
    onresult = null;
    onerror = null;
    onend = null;
    started = false;
    constructor() {
      instances.push(this);
    }
    start() {
      this.started = true;
    }
    stop() {
      this.onend?.();
    }
    abort() {
      this.onend?.();
    }
  };
}

export function recognizerSettings() {
  const recognizer = listening();
  return recognizer && { lang: recognizer.lang, continuous: recognizer.continuous, interimResults: recognizer.interimResults };
}

export function speak(text) {
  const recognizer = listening();
  const result = Object.assign([{ transcript: text }], { isFinal: true });
  recognizer.onresult?.({ resultIndex: 0, results: [result] });
  recognizer.onend?.();
}

export function mount() {
  const host = document.createElement('div');
  host.style.padding = '24px';
  document.body.append(host);
  createRoot(host).render(
    <BrowserRouter>
      <InlineSearchBar
        onChooseTrack={(track) => chosen.push({ kind: 'track', id: track.id })}
        onChoosePlaylist={(playlist) => chosen.push({ kind: 'playlist', id: playlist.id })}
        onChooseGenre={(genre) => chosen.push({ kind: 'genre', id: genre })}
      />
    </BrowserRouter>,
  );
}
