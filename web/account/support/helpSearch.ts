// Finding help articles for a typed text: the exact search of the chat's fallback answer, and a search by
// words for questions written as sentences, which rarely occur word for word in an article.
import { HELP_ARTICLES, type HelpArticle } from './helpArticles';

/** How many articles a fallback answer lists. */
export const FALLBACK_ARTICLE_COUNT = 3;

/**
 * The first three articles, in table order, whose title, body or excerpt contains the query, ignoring
 * case. A blank query finds nothing.
 */
export function searchHelpArticles(query: string, articles: readonly HelpArticle[] = HELP_ARTICLES): HelpArticle[] {
  const needle = query.toLowerCase();
  if (needle.trim() === '') return [];
  return articles
    .filter((article) => [article.title, article.body, article.excerpt].some((text) => text.toLowerCase().includes(needle)))
    .slice(0, FALLBACK_ARTICLE_COUNT);
}

// Words that say nothing about the subject of a French question.
const STOP_WORDS = new Set(
  (
    'avec dans pour par sur sous chez comment quoi quel quelle quels quelles pourquoi quand est sont suis etre ' +
    'avoir ai as avez ont fait faire peut peux puis pouvez veux voudrais vous nous mon mes ma ton ta tes ses ' +
    'notre nos votre vos leur leurs les des une un le la du de et ou ne pas plus moins tres bien aussi ce cet cette ' +
    'ces qui que qu il elle ils elles on je tu me te se en y a au aux si mais donc car ca cela ceci bonjour merci svp ' +
    'calmeria'
  ).split(' '),
);

/** Lower case without accents, so that "régler" finds "regler" and the other way round. */
export function foldText(text: string): string {
  return text.normalize('NFD').replace(/[\u0300-\u036f]/g, '').toLowerCase();
}

/** The words of a question that can point at a subject: three letters or more, not a stop word. */
export function keywordsOf(question: string): string[] {
  const words = foldText(question).match(/[a-z0-9]+/g) ?? [];
  return [...new Set(words.filter((word) => (word.length >= 3 || /^\d+$/.test(word)) && !STOP_WORDS.has(word)))];
}

/** A word of the question matches a word of the article that starts with it ("zone" finds "zones"). */
function containsWord(foldedText: string, keyword: string): boolean {
  return new RegExp(`(^|[^a-z0-9])${keyword}`).test(foldedText);
}

function wordScore(keyword: string, title: string, excerpt: string, body: string): number {
  return (containsWord(title, keyword) ? 3 : 0) + (containsWord(excerpt, keyword) ? 2 : 0) + (containsWord(body, keyword) ? 1 : 0);
}

/**
 * Articles for a question written as a sentence, best first: each keyword found in the title counts 3,
 * in the excerpt 2, in the body 1; ties keep the table order. At most `limit` articles, none without a
 * match.
 */
export function findArticlesByWords(question: string, limit: number, articles: readonly HelpArticle[] = HELP_ARTICLES): HelpArticle[] {
  const keywords = keywordsOf(question);
  if (keywords.length === 0) return [];
  const scored = articles.map((article, index) => {
    const title = foldText(article.title);
    const excerpt = foldText(article.excerpt);
    const text = foldText(article.body);
    let score = 0;
    for (const keyword of keywords) score += wordScore(keyword, title, excerpt, text);
    return { article, index, score };
  });
  return scored
    .filter((entry) => entry.score > 0)
    .sort((a, b) => b.score - a.score || a.index - b.index)
    .slice(0, limit)
    .map((entry) => entry.article);
}

/**
 * The articles a failed chat answer points to: the exact search first; when the text occurs nowhere as it
 * is (a whole question usually does not), the articles that share its words.
 */
export function articlesForQuestion(question: string, articles: readonly HelpArticle[] = HELP_ARTICLES): HelpArticle[] {
  const exact = searchHelpArticles(question, articles);
  return exact.length > 0 ? exact : findArticlesByWords(question, FALLBACK_ARTICLE_COUNT, articles);
}

/**
 * The help centre's search field, best first: the text as typed found in the title counts 10, in the
 * excerpt 6, in the body 4, added to the score of its words (see `findArticlesByWords`); ties keep the
 * table order.
 */
export function searchHelpCentre(query: string, limit = 8, articles: readonly HelpArticle[] = HELP_ARTICLES): HelpArticle[] {
  const folded = foldText(query.trim());
  if (folded === '') return [];
  const keywords = keywordsOf(query);
  return articles
    .map((article, index) => {
      const title = foldText(article.title);
      const excerpt = foldText(article.excerpt);
      const text = foldText(article.body);
      let score = (title.includes(folded) ? 10 : 0) + (excerpt.includes(folded) ? 6 : 0) + (text.includes(folded) ? 4 : 0);
      for (const keyword of keywords) score += wordScore(keyword, title, excerpt, text);
      return { article, index, score };
    })
    .filter((entry) => entry.score > 0)
    .sort((a, b) => b.score - a.score || a.index - b.index)
    .slice(0, limit)
    .map((entry) => entry.article);
}
