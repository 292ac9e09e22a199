/**
 * "/sav": the support page. One conversation held in memory while the page is shown (its id is kept in
 * local storage), asked on the production service, and the help centre. The floating widget's trigger is
 * hidden here so that the two do not take the same place.
 */
import { useCallback, useEffect, useRef, useState } from 'react';
import { ChevronLeft, MessageCircle, X } from 'lucide-react';
import { getAccessToken } from '../../account/auth/accessToken';
import { serviceOrigin } from '../../account/rpc/serviceAvailability';
import { askAssistant } from '../../account/support/assistantChat';
import { articlesOf, findArticle, HELP_ARTICLES, type HelpArticle } from '../../account/support/helpArticles';
import { findCollection, HELP_COLLECTIONS } from '../../account/support/helpCollections';
import { articlesForQuestion } from '../../account/support/helpSearch';
import { readPageSessionId, storePageSessionId } from '../../account/support/pageSession';
import {
  articleCountOnPage,
  ASSISTANT_OFFLINE_NOTE,
  offlineAnswer,
  PAGE_ACKNOWLEDGEMENT,
  pageErrorAnswer,
} from '../../account/support/supportTexts';
import type { ChatRole } from '../../account/support/useSavConversations';
import { recordUsageEvent } from '../../core/usage/recorder';
import { AssistantBadge, ChatPanel } from '../support/ChatPanel';
import { ArticleBody, ArticleFeedback, ArticleRow, HelpSearch } from '../support/helpParts';
import '../support/support.css';

interface PageMessage {
  role: ChatRole;
  content: string;
}

type PageView = 'chat' | 'help';

export interface SAVChatProps {
  /** The chat origin; this build's production API origin by default (none: the help centre answers). */
  origin?: string | null;
  fetch?: typeof fetch;
}

export default function SAVChat({ origin = serviceOrigin('productionApi'), fetch: fetchImpl }: SAVChatProps) {
  const offline = !origin;
  // Read (or made) once when the page opens; replaced by the id the service gives back.
  const [initialSessionId] = useState(readPageSessionId);
  const sessionRef = useRef(initialSessionId);
  // The page is where a shop comes for help: its drawer is open on arrival.
  const [open, setOpen] = useState(true);
  const openedOnArrival = useRef(false);
  useEffect(() => {
    if (openedOnArrival.current) return;
    openedOnArrival.current = true;
    recordUsageEvent('sav_widget_open');
  }, []);
  const [view, setView] = useState<PageView>(offline ? 'help' : 'chat');
  const [collectionId, setCollectionId] = useState<string | null>(null);
  const [articleId, setArticleId] = useState<string | null>(null);
  const [messages, setMessages] = useState<PageMessage[]>([]);
  const [answering, setAnswering] = useState(false);
  const [received, setReceived] = useState('');
  const answeringRef = useRef(false);

  const openDrawer = () => {
    setOpen(true);
    recordUsageEvent('sav_widget_open');
  };

  const switchView = (next: PageView) => {
    setView(next);
    setCollectionId(null);
    setArticleId(null);
  };

  const send = useCallback(
    async (text: string) => {
      if (answeringRef.current) return;
      setMessages((list) => [...list, { role: 'user', content: text }]);
      answeringRef.current = true;
      setAnswering(true);
      setReceived('');
      try {
        const reply = await askAssistant({
          origin: origin ?? null,
          text,
          sessionId: sessionRef.current,
          token: getAccessToken(),
          fetch: fetchImpl,
          onText: setReceived,
          onSessionId: (next) => {
            sessionRef.current = next;
            storePageSessionId(next);
          },
        });
        let answer: string;
        if (reply.kind === 'answered') {
          answer = reply.text !== '' ? reply.text : PAGE_ACKNOWLEDGEMENT;
          recordUsageEvent('sav_message_sent', { category: 'unknown' });
        } else if (reply.kind === 'offline') {
          answer = offlineAnswer(articlesForQuestion(text));
        } else {
          answer = pageErrorAnswer();
        }
        setMessages((list) => [...list, { role: 'assistant', content: answer }]);
      } finally {
        answeringRef.current = false;
        setAnswering(false);
        setReceived('');
      }
    },
    [origin, fetchImpl],
  );

  return (
    <div className="sav-page">
      <h1 className="sav-page__title">Support Calmeria</h1>
      <p className="sav-page__lead">Posez votre question à Calo, l'assistant Calmeria, ou parcourez le centre d'aide.</p>
      {open ? (
        <div className="sav-widget-drawer queue-shift" role="dialog" aria-label="Support Calmeria">
          <header className="sav-drawer__header">
            <AssistantBadge />
            <span className="sav-drawer__title">Support Calmeria</span>
            <button type="button" className="sav-icon-button sav-drawer__close" aria-label="Fermer" onClick={() => setOpen(false)}>
              <X size={20} aria-hidden="true" />
            </button>
          </header>
          <div className={view === 'chat' ? 'sav-widget-body sav-widget-body-chat' : 'sav-widget-body'}>
            {view === 'chat' ? (
              <ChatPanel
                bubbles={messages.map((message, index) => ({ key: String(index), ...message }))}
                answering={answering}
                note={offline ? ASSISTANT_OFFLINE_NOTE : undefined}
                placeholder="Posez votre question…"
                focusDelay={0}
                onSend={(text) => void send(text)}
                pending={
                  answering ? (
                    received !== '' ? (
                      <div className="sav-msg sav-msg-assistant">{received}</div>
                    ) : (
                      <div className="sav-msg sav-msg-assistant sav-msg--writing">Calo rédige…</div>
                    )
                  ) : null
                }
                emptyState={
                  <div className="sav-chat__hello">
                    <AssistantBadge large />
                    <p className="sav-chat__hello-title">Bonjour ! Je suis Calo, l'assistant Calmeria.</p>
                    <p className="sav-muted sav-small">Bastien répond sous 24h en mode Shadow.</p>
                  </div>
                }
              />
            ) : (
              <PageHelp collectionId={collectionId} articleId={articleId} onCollection={setCollectionId} onArticle={setArticleId} />
            )}
          </div>
          <nav className="sav-tabs" aria-label="Navigation">
            <button
              type="button"
              className={view === 'chat' ? 'sav-tab active' : 'sav-tab'}
              aria-current={view === 'chat' ? 'page' : undefined}
              onClick={() => switchView('chat')}
            >
              Chat
            </button>
            <button
              type="button"
              className={view === 'help' ? 'sav-tab active' : 'sav-tab'}
              aria-current={view === 'help' ? 'page' : undefined}
              onClick={() => switchView('help')}
            >
              Aide
            </button>
          </nav>
        </div>
      ) : (
        <button
          type="button"
          className="sav-widget-trigger queue-shift"
          aria-label="Ouvrir le support"
          title="Support Calmeria"
          onClick={openDrawer}
        >
          <MessageCircle size={24} aria-hidden="true" />
        </button>
      )}
    </div>
  );
}

interface PageHelpProps {
  collectionId: string | null;
  articleId: string | null;
  onCollection: (id: string | null) => void;
  onArticle: (id: string | null) => void;
}

function PageHelp({ collectionId, articleId, onCollection, onArticle }: PageHelpProps) {
  const article = findArticle(articleId);
  const collection = findCollection(collectionId);
  const openArticle = (item: HelpArticle) => onArticle(item.id);

  if (article) {
    return (
      <article className="sav-view sav-article">
        <button type="button" className="sav-back" onClick={() => onArticle(null)}>
          <ChevronLeft size={16} aria-hidden="true" />
          Retour
        </button>
        <h2 className="sav-article__title">{article.title}</h2>
        <ArticleBody body={article.body || article.excerpt} />
        <ArticleFeedback question="Cet article vous a aidé ?" yes={{ label: 'Oui', title: 'Oui' }} no={{ label: 'Non', title: 'Non' }} />
      </article>
    );
  }
  if (collection) {
    return (
      <div className="sav-view">
        <button type="button" className="sav-back" onClick={() => onCollection(null)}>
          <ChevronLeft size={16} aria-hidden="true" />
          Retour
        </button>
        <h2 className="sav-view__title">{collection.name}</h2>
        <div className="sav-list">
          {articlesOf(collection.id).map((item) => (
            <ArticleRow key={item.id} article={item} onOpen={openArticle} />
          ))}
        </div>
      </div>
    );
  }
  return (
    <div className="sav-view">
      <h2 className="sav-view__title">Centre d'aide</h2>
      <HelpSearch onOpen={openArticle}>
        <h3 className="sav-section__title">Articles fréquents</h3>
        <div className="sav-list">
          {HELP_ARTICLES.slice(0, 5).map((item) => (
            <ArticleRow key={item.id} article={item} onOpen={openArticle} />
          ))}
        </div>
        <h3 className="sav-section__title">Toutes les rubriques</h3>
        <div className="sav-list">
          {HELP_COLLECTIONS.map((item) => (
            <button key={item.id} type="button" className="sav-row sav-collection" onClick={() => onCollection(item.id)}>
              <span className="sav-collection__icon sav-collection__icon--plain" aria-hidden="true" />
              <span className="sav-card__text">
                <span className="sav-row__title">{item.name}</span>
                <span className="sav-row__text">{articleCountOnPage(articlesOf(item.id).length)}</span>
              </span>
            </button>
          ))}
        </div>
      </HelpSearch>
    </div>
  );
}
