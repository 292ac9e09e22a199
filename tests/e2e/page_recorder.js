// Injected by the test build at document start (CALMERIA_TEST_PAGE_SCRIPT): keeps what the page did
// before a test could look, on window.__calmeriaTestRecord:
//   windowEvents  the calmeria:* events dispatched on the window, in order
//   usage         the usage events the player recorded ({name, properties}), through the analytics
//                 queue's development output
//   consoleErrors the console errors, as text
//   media         playing / pause / ended of the audio decks, each with every deck's state at that moment
(() => {
  const record = { loadedAt: Date.now(), windowEvents: [], usage: [], consoleErrors: [], media: [] };
  Object.defineProperty(window, '__calmeriaTestRecord', { value: record });

  const dispatch = window.dispatchEvent.bind(window);
  window.dispatchEvent = (event) => {
    if (typeof event?.type === 'string' && event.type.startsWith('calmeria:')) {
      record.windowEvents.push({ type: event.type, at: Date.now() });
    }
    return dispatch(event);
  };

  // The analytics queue prints its events instead of queueing them while this flag is set.
  window.__posthog_dev = true;
  const log = console.log.bind(console);
  console.log = (...args) => {
    if (args[0] === '[posthog:dev]') record.usage.push({ name: args[1], properties: args[2] ?? {} });
    log(...args);
  };
  const error = console.error.bind(console);
  console.error = (...args) => {
    record.consoleErrors.push(args.map((arg) => (arg instanceof Error ? arg.message : String(arg))).join(' '));
    error(...args);
  };

  const deckStates = () =>
    [...document.querySelectorAll('audio[data-deck]')].map((deck) => ({
      deck: deck.dataset.deck,
      file: deck.dataset.file ?? null,
      paused: deck.paused,
      ended: deck.ended,
      time: deck.currentTime,
      duration: deck.duration,
    }));
  for (const type of ['playing', 'pause', 'ended']) {
    // Media events do not bubble: listen in the capture phase.
    window.addEventListener(
      type,
      (event) => {
        const deck = event.target?.dataset?.deck;
        if (deck) record.media.push({ type, deck, at: Date.now(), decks: deckStates() });
      },
      true,
    );
  }
})();
