import { cleanVoiceTranscript } from './voiceQuery';

describe('cleanVoiceTranscript', () => {
  it.each([
    ['Joue de la musique jazz', 'jazz'],
    ['  Lance   du   lounge  ', 'lounge'],
    ["Mets quelque chose zen s'il te plaît", 'zen'],
    ["mets une ambiance zen s'il vous plaît", 'zen'],
    ['Jazz', 'jazz'],
    ['lounge maintenant', 'lounge'],
    ['bossa nova et', 'bossa nova'],
    ["d' ambiance spa", 'spa'],
    // only whole words go: "delta" keeps its "de", "lancement" its "lance"
    ['delta blues', 'delta blues'],
    ['lancement', 'lancement'],
    // a phrase is removed again and again at the start
    ['joue joue joue jazz', 'jazz'],
    ['joue de la musique', 'musique'],
    ['', ''],
  ])('%j → %j', (spoken, query) => {
    expect(cleanVoiceTranscript(spoken)).toBe(query);
  });
});
