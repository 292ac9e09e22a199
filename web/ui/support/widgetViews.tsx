// The widget's views other than the chat: home, conversations, help and article.
import {
  ChevronLeft,
  CircleHelp,
  CreditCard,
  Layers,
  Lock,
  MessageCircle,
  MessagesSquare,
  Music,
  Shield,
  Store,
  User,
  type LucideIcon,
} from 'lucide-react';
import { articlesOf, HELP_ARTICLES, type HelpArticle } from '../../account/support/helpArticles';
import { findCollection, HELP_COLLECTIONS } from '../../account/support/helpCollections';
import { articleCount, ASSISTANT_NAME, timeSince } from '../../account/support/supportTexts';
import type { Conversation } from '../../account/support/useSavConversations';
import { AssistantBadge } from './ChatPanel';
import { ArticleBody, ArticleFeedback, ArticleRow, HelpSearch } from './helpParts';

const COLLECTION_ICONS: Record<string, LucideIcon> = {
  User,
  CreditCard,
  Music,
  Layers,
  Shield,
  Store,
  Lock,
  MessageCircle,
};

function CollectionIcon({ name }: { name: string }) {
  const Icon = COLLECTION_ICONS[name] ?? CircleHelp;
  return <Icon size={18} aria-hidden="true" />;
}

function lastMessageText(conversation: Conversation): string | null {
  const last = conversation.messages[conversation.messages.length - 1];
  return last ? last.content : null;
}

export function WidgetNote({ text }: { text?: string }) {
  return text ? <p className="sav-note">{text}</p> : null;
}

export interface HomeProps {
  name: string;
  newest: Conversation | undefined;
  now: number;
  note?: string;
  onOpenConversation: (conversation: Conversation) => void;
  onNewConversation: () => void;
  onOpenArticle: (article: HelpArticle) => void;
}

export function WidgetHome({ name, newest, now, note, onOpenConversation, onNewConversation, onOpenArticle }: HomeProps) {
  const popular = HELP_ARTICLES.filter((article) => article.popular).slice(0, 5);
  const recent = newest && newest.messages.length > 0 ? newest : undefined;
  return (
    <div className="sav-view sav-home">
      <h2 className="sav-home__hello">Bonjour {name} 👋</h2>
      <p className="sav-home__lead">Comment pouvons-nous vous aider ?</p>
      <WidgetNote text={note} />
      {recent && (
        <button
          type="button"
          className="sav-card sav-card--recent"
          aria-label="Ouvrir la conversation récente"
          onClick={() => onOpenConversation(recent)}
        >
          <AssistantBadge />
          <span className="sav-card__text">
            <span className="sav-row__title">
              {ASSISTANT_NAME} · {recent.title}
              <span className="sav-row__time">{timeSince(recent.updatedAt, now)}</span>
            </span>
            <span className="sav-row__text">{lastMessageText(recent)}</span>
          </span>
        </button>
      )}
      <button type="button" className="sav-card sav-card--new" onClick={onNewConversation}>
        <MessageCircle size={18} aria-hidden="true" />
        <span>Envoyez-nous un message</span>
      </button>
      {popular.length > 0 && (
        <section className="sav-section" aria-labelledby="sav-home-answers">
          <h3 id="sav-home-answers" className="sav-section__title">
            Trouver une réponse
          </h3>
          <div className="sav-list">
            {popular.map((article) => (
              <button key={article.id} type="button" className="sav-row sav-row--link" onClick={() => onOpenArticle(article)}>
                <span className="sav-row__title">{article.title}</span>
              </button>
            ))}
          </div>
        </section>
      )}
    </div>
  );
}

export interface ConversationsProps {
  conversations: Conversation[];
  now: number;
  onOpenConversation: (conversation: Conversation) => void;
  onNewConversation: () => void;
}

export function WidgetConversations({ conversations, now, onOpenConversation, onNewConversation }: ConversationsProps) {
  return (
    <div className="sav-view">
      <h2 className="sav-view__title">Vos conversations</h2>
      {conversations.length === 0 ? (
        <div className="sav-empty">
          <MessagesSquare size={32} aria-hidden="true" />
          <p>Aucune conversation.</p>
          <p className="sav-muted">Posez votre première question.</p>
        </div>
      ) : (
        <div className="sav-list">
          {conversations.map((conversation) => {
            const last = lastMessageText(conversation);
            return (
              <button
                key={conversation.id}
                type="button"
                className="sav-row sav-conversation"
                onClick={() => onOpenConversation(conversation)}
              >
                <AssistantBadge />
                <span className="sav-card__text">
                  <span className="sav-row__title">
                    {conversation.title}
                    <span className="sav-row__time">{timeSince(conversation.updatedAt, now)}</span>
                  </span>
                  {last !== null && <span className="sav-row__text">{last}</span>}
                </span>
              </button>
            );
          })}
        </div>
      )}
      <button type="button" className="sav-card sav-card--new" onClick={onNewConversation}>
        + Envoyez-nous un message
      </button>
    </div>
  );
}

export interface HelpProps {
  collectionId: string | null;
  note?: string;
  onSelectCollection: (id: string | null) => void;
  onOpenArticle: (article: HelpArticle) => void;
}

export function WidgetHelp({ collectionId, note, onSelectCollection, onOpenArticle }: HelpProps) {
  const collection = findCollection(collectionId);
  if (collection) {
    return (
      <div className="sav-view">
        <button type="button" className="sav-back" onClick={() => onSelectCollection(null)}>
          <ChevronLeft size={16} aria-hidden="true" />
          {collection.name}
        </button>
        <div className="sav-list">
          {articlesOf(collection.id).map((article) => (
            <ArticleRow key={article.id} article={article} onOpen={onOpenArticle} />
          ))}
        </div>
      </div>
    );
  }
  return (
    <div className="sav-view">
      <h2 className="sav-view__title">Aide</h2>
      <p className="sav-muted">Trouver une réponse · {HELP_COLLECTIONS.length} collections</p>
      <WidgetNote text={note} />
      <HelpSearch onOpen={onOpenArticle}>
        <div className="sav-list">
          {HELP_COLLECTIONS.map((item) => (
            <button key={item.id} type="button" className="sav-row sav-collection" onClick={() => onSelectCollection(item.id)}>
              <span className="sav-collection__icon">
                <CollectionIcon name={item.iconName} />
              </span>
              <span className="sav-card__text">
                <span className="sav-row__title">{item.name}</span>
                <span className="sav-row__text">{articleCount(articlesOf(item.id).length)}</span>
              </span>
            </button>
          ))}
        </div>
      </HelpSearch>
    </div>
  );
}

export function WidgetArticle({ article, onBack }: { article: HelpArticle; onBack: () => void }) {
  const collection = findCollection(article.collectionId);
  return (
    <article className="sav-view sav-article">
      <button type="button" className="sav-back" onClick={onBack}>
        <ChevronLeft size={16} aria-hidden="true" />
        {collection ? collection.name : 'Retour'}
      </button>
      <h2 className="sav-article__title">{article.title}</h2>
      <ArticleBody body={article.body} />
      <ArticleFeedback question="Cet article a-t-il été utile ?" yes={{ label: 'Utile' }} no={{ label: 'Pas utile' }} />
    </article>
  );
}
