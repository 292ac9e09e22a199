// Finding help articles for a typed text: the exact search of the chat's fallback answer, and a search by
// words for questions written as sentences, which rarely occur word for word in an article.
import { HELP_ARTICLES, type HelpArticle } from './helpArticles';

/** Share of the best article's score below which an article found by words is left out. */
const RELEVANT_SHARE = 0.4;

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
    'calmeria mettre met faut marche fonctionne'
  ).split(' '),
);

/** Lower case without accents, so that "régler" finds "regler" and the other way round. */
export function foldText(text: string): string {
  return text
    .normalize('NFD')
    .replace(/[\u0300-\u036f]/g, '')
    .toLowerCase();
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

interface FoldedArticle {
  article: HelpArticle;
  index: number;
  title: string;
  excerpt: string;
  body: string;
}

function foldArticles(articles: readonly HelpArticle[]): FoldedArticle[] {
  return articles.map((article, index) => ({
    article,
    index,
    title: foldText(article.title),
    excerpt: foldText(article.excerpt),
    body: foldText(article.body),
  }));
}

/**
 * How much a keyword says about a subject: a word found in few articles ("sonos") weighs more than one
 * found in most ("musique", "mettre"); a word found in every article weighs nothing.
 */
function keywordWeights(keywords: string[], folded: FoldedArticle[]): Map<string, number> {
  const weights = new Map<string, number>();
  for (const keyword of keywords) {
    const holders = folded.filter((item) => [item.title, item.excerpt, item.body].some((text) => containsWord(text, keyword))).length;
    weights.set(keyword, holders === 0 ? 0 : Math.log(folded.length / holders));
  }
  return weights;
}

function keywordsScore(item: FoldedArticle, weights: Map<string, number>): number {
  let score = 0;
  for (const [keyword, weight] of weights) score += weight * wordScore(keyword, item.title, item.excerpt, item.body);
  return score;
}

/**
 * Articles for a question written as a sentence, best first: each keyword found in the title counts 3,
 * in the excerpt 2, in the body 1, times the keyword's weight; ties keep the table order. Articles far
 * behind the best are left out. At most `limit` articles, none without a
 * match.
 */
export function findArticlesByWords(question: string, limit: number, articles: readonly HelpArticle[] = HELP_ARTICLES): HelpArticle[] {
  const keywords = keywordsOf(question);
  if (keywords.length === 0) return [];
  const folded = foldArticles(articles);
  const weights = keywordWeights(keywords, folded);
  const scored = folded.map((item) => ({ item, score: keywordsScore(item, weights) }));
  const best = Math.max(0, ...scored.map((entry) => entry.score));
  // Articles far behind the best one share only a word in passing with the question.
  return scored
    .filter((entry) => entry.score > 0 && entry.score >= best * RELEVANT_SHARE)
    .sort((a, b) => b.score - a.score || a.item.index - b.item.index)
    .slice(0, limit)
    .map((entry) => entry.item.article);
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
 * excerpt 6, in the body 4, added to the weighted score of its words (see `findArticlesByWords`); ties
 * keep the table order.
 */
export function searchHelpCentre(query: string, limit = 8, articles: readonly HelpArticle[] = HELP_ARTICLES): HelpArticle[] {
  const typed = foldText(query.trim());
  if (typed === '') return [];
  const folded = foldArticles(articles);
  const weights = keywordWeights(keywordsOf(query), folded);
  return folded
    .map((item) => {
      const asTyped = (item.title.includes(typed) ? 10 : 0) + (item.excerpt.includes(typed) ? 6 : 0) + (item.body.includes(typed) ? 4 : 0);
      return { item, score: asTyped + keywordsScore(item, weights) };
    })
    .filter((entry) => entry.score > 0)
    .sort((a, b) => b.score - a.score || a.item.index - b.item.index)
    .slice(0, limit)
    .map((entry) => entry.item.article);
}
