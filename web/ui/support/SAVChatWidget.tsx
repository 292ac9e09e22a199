/**
 * The floating support widget: a round trigger that opens a drawer with a home, the conversations, the
 * help centre and the chat with the assistant. Its state lives as long as it is mounted, so it survives
 * closing the drawer and changing page; conversations are kept in local storage.
 */
import { useCallback, useRef, useState } from 'react';
import { ChevronLeft, House, MessageCircle, MessagesSquare, BookOpen, X } from 'lucide-react';
import { getAccessToken } from '../../account/auth/accessToken';
import { useAuth } from '../../account/auth/AuthProvider';
import { serviceOrigin } from '../../account/rpc/serviceAvailability';
import { askAssistant, widgetAnswerText } from '../../account/support/assistantChat';
import { findArticle, type HelpArticle } from '../../account/support/helpArticles';
import {
  ASSISTANT_NAME,
  ASSISTANT_OFFLINE_NOTE,
  greetingName,
  NEW_CONVERSATION_TITLE,
  titleFromMessage,
} from '../../account/support/supportTexts';
import { useSavConversations, type ChatMessage, type Conversation } from '../../account/support/useSavConversations';
import { CONFIG } from '../../core/config';
import { makeLocalId } from '../../core/playlists/ids';
import { AssistantBadge, ChatPanel } from './ChatPanel';
import { WidgetArticle, WidgetConversations, WidgetHelp, WidgetHome } from './widgetViews';
import './support.css';

export type WidgetView = 'home' | 'conversations' | 'help' | 'article' | 'chat';
type ChatOrigin = 'home' | 'conversations';

const newId = () => makeLocalId('sav');

export interface SAVChatWidgetProps {
  /** The chat origin; this build's support widget origin by default (none: the help centre answers). */
  origin?: string | null;
  fetch?: typeof fetch;
  now?: () => number;
}

export function SAVChatWidget({ origin = serviceOrigin('supportWidget'), fetch: fetchImpl, now = Date.now }: SAVChatWidgetProps) {
  const { user } = useAuth();
  const store = useSavConversations(now);
  const offline = !origin;
  const note = offline ? ASSISTANT_OFFLINE_NOTE : undefined;

  const [open, setOpen] = useState(false);
  // Without an assistant to ask, the widget opens on the help articles.
  const [view, setView] = useState<WidgetView>(offline ? 'help' : 'home');
  const [collectionId, setCollectionId] = useState<string | null>(null);
  const [articleId, setArticleId] = useState<string | null>(null);
  const [articleFrom, setArticleFrom] = useState<WidgetView>('help');
  const [conversationId, setConversationId] = useState<string | null>(null);
  const [chatFrom, setChatFrom] = useState<ChatOrigin>('home');
  const [answering, setAnswering] = useState(false);
  const answeringRef = useRef(false);

  const conversation = conversationId ? store.conversations.find((item) => item.id === conversationId) : undefined;
  const article = findArticle(articleId);

  const openArticle = (item: HelpArticle) => {
    setArticleFrom(view === 'article' ? articleFrom : view);
    setArticleId(item.id);
    setView('article');
  };

  const openConversation = (item: Conversation, from: ChatOrigin) => {
    setConversationId(item.id);
    setChatFrom(from);
    setView('chat');
  };

  const startConversation = () => {
    const time = now();
    const created: Conversation = {
      id: newId(),
      sessionId: newId(),
      title: NEW_CONVERSATION_TITLE,
      messages: [],
      createdAt: time,
      updatedAt: time,
    };
    store.addConversation(created);
    openConversation(created, 'home');
  };

  const goTab = (target: 'home' | 'conversations' | 'help') => {
    if (target !== 'help') setCollectionId(null);
    setView(target);
  };

  const back = () => {
    if (view === 'chat') {
      setView(chatFrom);
      setConversationId(null);
    } else if (view === 'article') {
      setView(collectionId ? 'help' : articleFrom);
    } else if (view === 'help' && collectionId) {
      setCollectionId(null);
    } else {
      setView('home');
    }
  };

  const { getConversation, updateConversation } = store;
  const send = useCallback(
    async (text: string) => {
      const current = conversationId ? getConversation(conversationId) : undefined;
      if (text.trim() === '' || answeringRef.current || !current) return;
      const question = text.trim();
      const id = current.id;
      const title = current.messages.length === 0 ? titleFromMessage(question) : current.title;
      const asked: ChatMessage = { id: newId(), role: 'user', content: question };
      const answerId = newId();
      updateConversation(id, { title, messages: [...current.messages, asked, { id: answerId, role: 'assistant', content: '' }] });
      answeringRef.current = true;
      setAnswering(true);

      const writeAnswer = (content: string) => {
        const latest = getConversation(id);
        if (!latest) return;
        updateConversation(id, {
          title,
          messages: latest.messages.map((message) => (message.id === answerId ? { ...message, content } : message)),
        });
      };
      try {
        const reply = await askAssistant({
          origin: origin ?? null,
          text: question,
          sessionId: current.sessionId,
          token: getAccessToken() ?? CONFIG.guestToken,
          fetch: fetchImpl,
          onText: writeAnswer,
        });
        writeAnswer(widgetAnswerText(reply, question));
      } finally {
        answeringRef.current = false;
        setAnswering(false);
      }
    },
    [conversationId, getConversation, updateConversation, origin, fetchImpl],
  );

  if (!open) {
    return (
      <button type="button" className="sav-widget-trigger queue-shift" aria-label="Ouvrir le chat support" onClick={() => setOpen(true)}>
        <MessageCircle size={24} aria-hidden="true" />
      </button>
    );
  }

  const showBack = view === 'chat' || view === 'article' || (view === 'help' && collectionId !== null);
  const activeTab = view === 'article' ? articleFrom : view;
  const time = now();

  return (
    <div
      className="sav-widget-drawer queue-shift"
      role="dialog"
      aria-label="Support Calmeria"
      onKeyDown={(event) => {
        if (event.key === 'Escape') setOpen(false);
      }}
    >
      <header className="sav-drawer__header">
        {showBack ? (
          <button type="button" className="sav-icon-button" aria-label="Retour" onClick={back}>
            <ChevronLeft size={20} aria-hidden="true" />
          </button>
        ) : (
          <AssistantBadge />
        )}
        {view === 'chat' && <span className="sav-drawer__title">{ASSISTANT_NAME} · Support</span>}
        <button type="button" className="sav-icon-button sav-drawer__close" aria-label="Fermer" onClick={() => setOpen(false)}>
          <X size={20} aria-hidden="true" />
        </button>
      </header>
      <div className={view === 'chat' ? 'sav-widget-body sav-widget-body-chat' : 'sav-widget-body'}>
        {view === 'home' && (
          <WidgetHome
            name={greetingName(user?.email)}
            newest={store.conversations[0]}
            now={time}
            note={note}
            onOpenConversation={(item) => openConversation(item, 'home')}
            onNewConversation={startConversation}
            onOpenArticle={openArticle}
          />
        )}
        {view === 'conversations' && (
          <WidgetConversations
            conversations={store.conversations}
            now={time}
            onOpenConversation={(item) => openConversation(item, 'conversations')}
            onNewConversation={startConversation}
          />
        )}
        {view === 'help' && (
          <WidgetHelp collectionId={collectionId} note={note} onSelectCollection={setCollectionId} onOpenArticle={openArticle} />
        )}
        {view === 'article' && article && <WidgetArticle article={article} onBack={back} />}
        {view === 'chat' && (
          <ChatPanel
            bubbles={(conversation?.messages ?? []).map((message) => ({ key: message.id, role: message.role, content: message.content }))}
            answering={answering}
            note={note}
            placeholder="Tapez votre question…"
            focusDelay={100}
            onSend={(text) => void send(text)}
            emptyState={
              <div className="sav-chat__hello">
                <AssistantBadge large />
                <p className="sav-chat__hello-title">Bonjour ! Je suis Calo, l'assistant Calmeria.</p>
                <p className="sav-muted">Posez-moi vos questions sur la facturation, la configuration, le multi-zone, la conformité…</p>
              </div>
            }
          />
        )}
      </div>
      {view !== 'chat' && (
        <nav className="sav-tabs" aria-label="Navigation">
          <button
            type="button"
            className={activeTab === 'home' ? 'sav-tab active' : 'sav-tab'}
            aria-current={activeTab === 'home' ? 'page' : undefined}
            onClick={() => goTab('home')}
          >
            <House size={18} aria-hidden="true" />
            Accueil
          </button>
          <button
            type="button"
            className={activeTab === 'conversations' ? 'sav-tab active' : 'sav-tab'}
            aria-label="Conversations"
            aria-current={activeTab === 'conversations' ? 'page' : undefined}
            onClick={() => goTab('conversations')}
          >
            <MessagesSquare size={18} aria-hidden="true" />
            Messages
          </button>
          <button
            type="button"
            className={activeTab === 'help' ? 'sav-tab active' : 'sav-tab'}
            aria-current={activeTab === 'help' ? 'page' : undefined}
            onClick={() => goTab('help')}
          >
            <BookOpen size={18} aria-hidden="true" />
            Aide
          </button>
        </nav>
      )}
    </div>
  );
}

export default SAVChatWidget;
