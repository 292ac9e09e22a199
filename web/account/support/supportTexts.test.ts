import { describe, expect, it } from 'vitest';
import { articleCount, articleCountOnPage, fallbackAnswer, greetingName, timeSince, titleFromMessage } from './supportTexts';

describe('greetingName', () => {
  it.each([
    { email: 'marie.dupont@boulangerie.fr', name: 'Marie' },
    { email: 'jean_paul2@exemple.fr', name: 'Jean' },
    { email: '--lea--@exemple.fr', name: 'Lea' },
    { email: '0612345678@exemple.fr', name: 'vous' },
    { email: 'invite@calmeria.local', name: 'vous' },
    { email: '', name: 'vous' },
    { email: null, name: 'vous' },
  ])('$email greets $name', ({ email, name }) => {
    expect(greetingName(email, 'invite@calmeria.local')).toBe(name);
  });
});

describe('timeSince', () => {
  const now = Date.UTC(2026, 11, 15, 12, 0, 0);
  it.each([
    { age: 59_000, text: "à l'instant" },
    { age: 60_000, text: '1 min' },
    { age: 59 * 60_000 + 59_000, text: '59 min' },
    { age: 61 * 60_000, text: '1 h' },
    { age: 23 * 3_600_000 + 59 * 60_000, text: '23 h' },
    { age: 6 * 86_400_000 + 1, text: '6 j' },
    { age: 8 * 86_400_000, text: new Date(now - 8 * 86_400_000).toLocaleDateString('fr-FR') },
  ])('$age ms ago reads $text', ({ age, text }) => {
    expect(timeSince(now - age, now)).toBe(text);
  });
});

describe('conversation titles and counts', () => {
  it('titles a conversation with the first five words of its first message', () => {
    expect(titleFromMessage('  Comment régler le volume de la terrasse ce soir')).toBe('Comment régler le volume de');
    expect(titleFromMessage('Bonjour\n\n  Calo')).toBe('Bonjour Calo');
  });

  it.each([
    { count: 0, widget: '0 article', page: '0 articles' },
    { count: 1, widget: '1 article', page: '1 article' },
    { count: 4, widget: '4 articles', page: '4 articles' },
  ])('$count: the widget and the page write their own plural', ({ count, widget, page }) => {
    expect(articleCount(count)).toBe(widget);
    expect(articleCountOnPage(count)).toBe(page);
  });
});

describe('fallbackAnswer', () => {
  it('lists the articles found, one bullet each, then the support address', () => {
    expect(fallbackAnswer([{ title: 'Intégration Sonos' }, { title: 'Utiliser AirPlay 2 avec Calmeria' }], 'aide@exemple.fr')).toBe(
      "Je rencontre une difficulté technique. Voici ce que j'ai trouvé sur ce sujet :\n\n• Intégration Sonos\n• Utiliser AirPlay 2 avec Calmeria\n\nVous pouvez aussi nous écrire à aide@exemple.fr.",
    );
  });

  it('gives the support address and the reply delay when nothing was found', () => {
    expect(fallbackAnswer([], 'aide@exemple.fr')).toBe(
      'Je rencontre une difficulté technique. Vous pouvez nous écrire à aide@exemple.fr et nous vous répondrons sous 4h en jours ouvrés.',
    );
  });
});
