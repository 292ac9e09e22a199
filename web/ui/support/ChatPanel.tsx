// The conversation of the support chat (widget and page): the bubbles, the empty greeting and the field.
import { useEffect, useRef, useState, type FormEvent, type ReactNode } from 'react';
import { Send } from 'lucide-react';
import type { ChatRole } from '../../account/support/useSavConversations';
import { ASSISTANT_NAME } from '../../account/support/supportTexts';

export interface ChatBubble {
  key: string;
  role: ChatRole;
  content: string;
}

export function AssistantBadge({ large = false }: { large?: boolean }) {
  return (
    <span className={large ? 'sav-badge sav-badge--large' : 'sav-badge'} aria-hidden="true">
      {ASSISTANT_NAME.charAt(0)}
    </span>
  );
}

export interface ChatPanelProps {
  bubbles: ChatBubble[];
  answering: boolean;
  /** Shown in place of the bubbles while there are none. */
  emptyState: ReactNode;
  /** Below the bubbles while answering (the page's text received so far, or its "Calo rédige…"). */
  pending?: ReactNode;
  /** A line above the conversation (the assistant cannot be reached). */
  note?: string;
  placeholder: string;
  /** Milliseconds after which the field takes the focus when the panel appears. */
  focusDelay: number;
  onSend: (text: string) => void;
}

export function ChatPanel({ bubbles, answering, emptyState, pending, note, placeholder, focusDelay, onSend }: ChatPanelProps) {
  const [input, setInput] = useState('');
  const listRef = useRef<HTMLDivElement>(null);
  const inputRef = useRef<HTMLInputElement>(null);
  const lastContent = bubbles.length > 0 ? bubbles[bubbles.length - 1].content : '';

  useEffect(() => {
    const timer = window.setTimeout(() => inputRef.current?.focus(), focusDelay);
    return () => window.clearTimeout(timer);
  }, [focusDelay]);

  // Follow the conversation to its end as bubbles and pieces of the answer arrive.
  useEffect(() => {
    const list = listRef.current;
    if (list && typeof list.scrollTo === 'function') list.scrollTo({ top: list.scrollHeight, behavior: 'smooth' });
  }, [bubbles.length, lastContent, answering, pending]);

  const submit = (event: FormEvent) => {
    event.preventDefault();
    const text = input.trim();
    if (text === '' || answering) return;
    setInput('');
    onSend(text);
  };

  return (
    <div className="sav-chat">
      <div className="sav-chat__messages" ref={listRef} aria-live="polite">
        {note && <p className="sav-note">{note}</p>}
        {bubbles.length === 0 && !pending ? emptyState : null}
        {bubbles.map((bubble) => (
          <div key={bubble.key} className={`sav-msg sav-msg-${bubble.role}`}>
            {bubble.content === '' && bubble.role === 'assistant' && answering ? '…' : bubble.content}
          </div>
        ))}
        {pending}
      </div>
      <form className="sav-chat__composer" onSubmit={submit}>
        <input
          ref={inputRef}
          className="sav-chat__input"
          type="text"
          value={input}
          placeholder={placeholder}
          aria-label="Votre question"
          disabled={answering}
          onChange={(event) => setInput(event.target.value)}
        />
        <button type="submit" className="sav-chat__send" aria-label="Envoyer" disabled={answering || input.trim() === ''}>
          <Send size={18} aria-hidden="true" />
        </button>
      </form>
    </div>
  );
}
