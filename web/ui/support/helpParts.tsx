// Pieces of the help centre shared by the widget and the support page.
import { useState, type ReactNode } from 'react';
import { Search } from 'lucide-react';
import type { HelpArticle } from '../../account/support/helpArticles';
import { searchHelpCentre } from '../../account/support/helpSearch';

/** The widget's reading of an article body: headings, bullets, spacers and plain lines. */
export function ArticleBody({ body }: { body: string }) {
  return (
    <div className="sav-article__body">
      {body.split('\n').map((line, index) => {
        if (line === '') return <div key={index} className="sav-article__spacer" />;
        if (line.length >= 4 && line.startsWith('**') && line.endsWith('**')) {
          return (
            <p key={index} className="sav-article__heading">
              <strong>{line.replaceAll('**', '')}</strong>
            </p>
          );
        }
        if (line.startsWith('- ') || line.startsWith('• ')) {
          return (
            <p key={index} className="sav-article__bullet">
              {line}
            </p>
          );
        }
        return <p key={index}>{line}</p>;
      })}
    </div>
  );
}

export function ArticleRow({ article, onOpen }: { article: HelpArticle; onOpen: (article: HelpArticle) => void }) {
  return (
    <button type="button" className="sav-row sav-article-row" onClick={() => onOpen(article)}>
      <span className="sav-row__title">{article.title}</span>
      <span className="sav-row__text">{article.excerpt}</span>
    </button>
  );
}

/** Feedback buttons under an article; the answer stays on this computer. */
export function ArticleFeedback({
  question,
  yes,
  no,
}: {
  question: string;
  yes: { label: string; title?: string };
  no: { label: string; title?: string };
}) {
  const [answered, setAnswered] = useState(false);
  return (
    <div className="sav-feedback">
      {answered ? (
        <p role="status">Merci pour votre retour.</p>
      ) : (
        <>
          <p>{question}</p>
          <button type="button" className="sav-feedback__button" aria-label={yes.label} title={yes.title} onClick={() => setAnswered(true)}>
            👍
          </button>
          <button type="button" className="sav-feedback__button" aria-label={no.label} title={no.title} onClick={() => setAnswered(true)}>
            👎
          </button>
        </>
      )}
    </div>
  );
}

/**
 * A search field over every article; while it holds text, the results (or a line saying there are none)
 * take the place of `children`.
 */
export function HelpSearch({ onOpen, children }: { onOpen: (article: HelpArticle) => void; children: ReactNode }) {
  const [query, setQuery] = useState('');
  const results = searchHelpCentre(query);
  return (
    <>
      <label className="sav-search">
        <Search size={16} aria-hidden="true" />
        <input
          type="search"
          value={query}
          placeholder="Rechercher un article…"
          aria-label="Rechercher dans l'aide"
          onChange={(event) => setQuery(event.target.value)}
        />
      </label>
      {query.trim() === '' ? (
        children
      ) : results.length === 0 ? (
        <p className="sav-muted">Aucun article ne correspond à « {query.trim()} ».</p>
      ) : (
        <div className="sav-list" role="list" aria-label="Résultats de la recherche">
          {results.map((article) => (
            <div role="listitem" key={article.id}>
              <ArticleRow article={article} onOpen={onOpen} />
            </div>
          ))}
        </div>
      )}
    </>
  );
}
