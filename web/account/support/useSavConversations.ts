// The support widget's conversations, newest first, kept in local storage (at most 50).
import { useCallback, useMemo, useRef, useState } from 'react';
import { readKey, SAV_CONVERSATIONS_LIMIT, STORAGE_KEYS } from '../../core/storage/keys';
import { removeKey, writeJson } from '../../core/storage/storage';
import { isPlainObject } from '../../core/storage/values';

const TAG = '[useSavConversations]';

export type ChatRole = 'user' | 'assistant';

export interface ChatMessage {
  id: string;
  role: ChatRole;
  content: string;
}

export interface Conversation {
  id: string;
  /** Sent to the service with every message of the conversation. */
  sessionId: string;
  title: string;
  /** Oldest first. */
  messages: ChatMessage[];
  createdAt: number;
  updatedAt: number;
}

function isMessage(value: unknown): value is ChatMessage {
  return (
    isPlainObject(value) &&
    typeof value.id === 'string' &&
    (value.role === 'user' || value.role === 'assistant') &&
    typeof value.content === 'string'
  );
}

function toConversation(value: unknown): Conversation | null {
  if (!isPlainObject(value)) return null;
  const { id, sessionId, title, messages, createdAt, updatedAt } = value;
  if (typeof id !== 'string' || typeof sessionId !== 'string' || !Array.isArray(messages)) return null;
  const now = Date.now();
  return {
    id,
    sessionId,
    title: typeof title === 'string' ? title : '',
    messages: messages.filter(isMessage),
    createdAt: Number.isFinite(createdAt) ? (createdAt as number) : now,
    updatedAt: Number.isFinite(updatedAt) ? (updatedAt as number) : now,
  };
}

/** The stored list; entries that are not conversations are dropped, an unreadable value is an empty list. */
export function readStoredConversations(): Conversation[] {
  return readKey('savConversations')
    .map(toConversation)
    .filter((conversation): conversation is Conversation => conversation !== null);
}

export interface SavConversations {
  conversations: Conversation[];
  /** The latest value of a conversation, also between two renders (for answers that arrive piece by piece). */
  getConversation(id: string): Conversation | undefined;
  addConversation(conversation: Conversation): void;
  updateConversation(id: string, changes: Partial<Omit<Conversation, 'id'>>): void;
  deleteConversation(id: string): void;
  clear(): void;
}

/** Read once when the calling component mounts; every operation stores the list at once. */
export function useSavConversations(now: () => number = Date.now): SavConversations {
  const [conversations, setConversations] = useState<Conversation[]>(readStoredConversations);
  const latest = useRef(conversations);

  const commit = useCallback((next: Conversation[]) => {
    latest.current = next;
    setConversations(next);
    writeJson(STORAGE_KEYS.savConversations, next, TAG);
  }, []);

  const getConversation = useCallback((id: string) => latest.current.find((conversation) => conversation.id === id), []);

  const addConversation = useCallback(
    (conversation: Conversation) => commit([conversation, ...latest.current].slice(0, SAV_CONVERSATIONS_LIMIT)),
    [commit],
  );

  const updateConversation = useCallback(
    (id: string, changes: Partial<Omit<Conversation, 'id'>>) =>
      commit(
        latest.current.map((conversation) =>
          conversation.id === id ? { ...conversation, ...changes, id, updatedAt: now() } : conversation,
        ),
      ),
    [commit, now],
  );

  const deleteConversation = useCallback((id: string) => commit(latest.current.filter((conversation) => conversation.id !== id)), [commit]);

  const clear = useCallback(() => {
    latest.current = [];
    setConversations([]);
    removeKey(STORAGE_KEYS.savConversations, TAG);
  }, []);

  return useMemo(
    () => ({ conversations, getConversation, addConversation, updateConversation, deleteConversation, clear }),
    [conversations, getConversation, addConversation, updateConversation, deleteConversation, clear],
  );
}
