import { describe, expect, it } from 'vitest';
import { articlesOf, HELP_ARTICLES, type HelpArticle } from './helpArticles';
import { HELP_COLLECTIONS } from './helpCollections';
import { articlesForQuestion, searchHelpArticles, searchHelpCentre } from './helpSearch';

function article(id: string, title: string, excerpt = '', body = ''): HelpArticle {
  return { id, collectionId: 'audio', title, excerpt, body, popular: false };
}

// Five articles speak of the terrace, in different fields; one alone of the kitchen.
const FIXTURE: HelpArticle[] = [
  article('a', 'Le volume de la Terrasse'),
  article('b', 'Zones', 'Une zone pour la terrasse'),
  article('c', 'Cuisine', 'Le son en cuisine', 'Baisser le volume en CUISINE le soir'),
  article('d', 'Soirées', '', 'Ligne 1\nLa terrasse le soir'),
  article('e', 'Été', '', 'TERRASSE ouverte'),
  article('f', 'Terrasses chauffées', ''),
];

describe('searchHelpArticles', () => {
  it.each([
    { query: 'terrasse', ids: ['a', 'b', 'd'], why: 'five matches give the first three in table order' },
    { query: 'CUISINE le soir', ids: ['c'], why: 'one match, in the body, ignoring case' },
    { query: 'le son en cuisine', ids: ['c'], why: 'a match in the excerpt' },
    { query: 'piscine', ids: [], why: 'no match' },
    { query: '   ', ids: [], why: 'a blank query' },
  ])('$why', ({ query, ids }) => {
    expect(searchHelpArticles(query, FIXTURE).map((found) => found.id)).toEqual(ids);
  });
});

describe('help articles for a question', () => {
  it.each([
    { question: 'crossfade', first: 'crossfade' },
    { question: "J'ai oublié le code PIN de mes employés", first: 'forgot-pin' },
    { question: 'Comment je télécharge mes factures ?', first: 'invoices' },
    { question: 'Comment programmer les playlists de la semaine par horaires ?', first: 'zone-scheduling' },
    { question: 'Est-ce que je dois payer la SACEM ?', first: 'sacem-compliance' },
    { question: 'Je veux mettre la musique sur mes enceintes Sonos', first: 'sonos-integration' },
    { question: 'Pas de son, la musique ne démarre pas', first: 'audio-problems' },
  ])('"$question" leads to $first', ({ question, first }) => {
    const found = articlesForQuestion(question);
    expect(found[0]?.id).toBe(first);
    expect(found.length).toBeLessThanOrEqual(3);
  });

  it('does not let common words bring unrelated articles', () => {
    const found = articlesForQuestion('Comment mettre la musique sur mes enceintes Sonos ?').map((item) => item.id);
    expect(found[0]).toBe('sonos-integration');
    expect(found).not.toContain('update-payment');
  });

  it('finds nothing for a text about nothing in the help centre', () => {
    expect(articlesForQuestion('zzz qwerty')).toEqual([]);
  });
});

describe('searchHelpCentre', () => {
  it.each([
    { query: 'mode TV', ids: ['kiosk-mode'] },
    { query: 'regler le crossfade', first: 'crossfade' },
    { query: 'démarrage automatique', first: 'audio-problems' },
    { query: 'Wi-Fi', first: 'airplay' },
  ])('"$query"', ({ query, ids, first }) => {
    const found = searchHelpCentre(query).map((item) => item.id);
    if (ids) expect(found.slice(0, ids.length)).toEqual(ids);
    if (first) expect(found[0]).toBe(first);
  });

  it('ranks the text as typed above its words alone, and lists an article once', () => {
    const found = searchHelpCentre('code PIN').map((item) => item.id);
    expect(found[0]).toBe('forgot-pin');
    expect(found).toContain('employee-mode-setup');
    expect(new Set(found).size).toBe(found.length);
  });

  it('ignores accents and case', () => {
    expect(searchHelpCentre('EGALISEUR').map((item) => item.id)).toEqual(searchHelpCentre('égaliseur').map((item) => item.id));
    expect(searchHelpCentre('égaliseur').length).toBeGreaterThan(0);
  });
});

describe('help centre content', () => {
  it('has every collection filled, in the collections order, each article body in the line format', () => {
    const order = HELP_COLLECTIONS.map((collection) => collection.id);
    const positions = HELP_ARTICLES.map((item) => order.indexOf(item.collectionId));
    expect(positions.every((position) => position >= 0)).toBe(true);
    expect(positions).toEqual([...positions].sort((a, b) => a - b));
    expect(articlesOf('account')).toHaveLength(4);
    expect(articlesOf('audio')).toHaveLength(3);
    for (const item of HELP_ARTICLES) {
      expect(item.excerpt).not.toContain('\n');
      // A heading is a whole line; a bold mark inside a line would show as it is.
      for (const line of item.body.split('\n')) {
        if (line.startsWith('**')) expect(line.endsWith('**')).toBe(true);
      }
    }
  });
});
