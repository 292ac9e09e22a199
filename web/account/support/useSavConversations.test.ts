import { act, renderHook } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { STORAGE_KEYS } from '../../core/storage/keys';
import { useSavConversations, type Conversation } from './useSavConversations';

const KEY = STORAGE_KEYS.savConversations;

function conversation(n: number): Conversation {
  return { id: `c${n}`, sessionId: `s${n}`, title: `Question ${n}`, messages: [], createdAt: n, updatedAt: n };
}

function stored(): Conversation[] {
  return JSON.parse(localStorage.getItem(KEY) ?? 'null') as Conversation[];
}

describe('useSavConversations', () => {
  it('keeps the 50 newest: the 51st started drops the oldest', () => {
    localStorage.setItem(KEY, JSON.stringify(Array.from({ length: 50 }, (_, index) => conversation(50 - index))));
    const { result } = renderHook(() => useSavConversations());
    expect(result.current.conversations).toHaveLength(50);

    act(() => result.current.addConversation(conversation(51)));
    expect(result.current.conversations).toHaveLength(50);
    expect(result.current.conversations[0].id).toBe('c51');
    expect(stored().map((item) => item.id)).not.toContain('c1');
    expect(stored()).toHaveLength(50);
  });

  it('merges changes, stamps the update time and stores each change at once', () => {
    let clock = 1_000;
    const { result } = renderHook(() => useSavConversations(() => clock));
    act(() => result.current.addConversation(conversation(1)));
    clock = 5_000;
    act(() =>
      result.current.updateConversation('c1', { title: 'Volume terrasse', messages: [{ id: 'm', role: 'user', content: 'Volume ?' }] }),
    );
    // Two updates before React renders again both land: the second reads the first.
    act(() => {
      result.current.updateConversation('c1', { title: 'Un' });
      result.current.updateConversation('c1', {
        messages: [...(result.current.getConversation('c1')?.messages ?? []), { id: 'r', role: 'assistant', content: 'Oui' }],
      });
    });
    const saved = stored()[0];
    expect(saved).toMatchObject({ id: 'c1', sessionId: 's1', title: 'Un', updatedAt: 5_000, createdAt: 1 });
    expect(saved.messages.map((message) => message.content)).toEqual(['Volume ?', 'Oui']);
  });

  it('deletes one conversation, and clear removes the key', () => {
    const { result } = renderHook(() => useSavConversations());
    act(() => {
      result.current.addConversation(conversation(1));
      result.current.addConversation(conversation(2));
    });
    act(() => result.current.deleteConversation('c1'));
    expect(stored().map((item) => item.id)).toEqual(['c2']);
    act(() => result.current.clear());
    expect(localStorage.getItem(KEY)).toBeNull();
    expect(result.current.conversations).toEqual([]);
  });

  it.each([
    { name: 'text that is not JSON', raw: '{oops' },
    { name: 'an object instead of a list', raw: '{"id":"c1"}' },
  ])('reads $name as no conversation', ({ raw }) => {
    localStorage.setItem(KEY, raw);
    expect(renderHook(() => useSavConversations()).result.current.conversations).toEqual([]);
  });

  it('drops stored entries that are not conversations and messages that are not messages', () => {
    localStorage.setItem(
      KEY,
      JSON.stringify([
        { id: 'x' },
        3,
        {
          ...conversation(2),
          messages: [
            { id: 'a', role: 'user', content: 'ok' },
            { id: 'b', role: 'robot', content: 'non' },
          ],
        },
      ]),
    );
    const { conversations } = renderHook(() => useSavConversations()).result.current;
    expect(conversations.map((item) => item.id)).toEqual(['c2']);
    expect(conversations[0].messages.map((message) => message.id)).toEqual(['a']);
  });
});
