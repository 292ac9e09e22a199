import { act, render, screen } from '@testing-library/react';

// The test setup loads the notice library up front; these tests take fresh copies of the modules, in
// which nothing is loaded yet, as in the application's first screen.
/** The notice library's history, which the copies of our modules share. */
async function libraryHistory(): Promise<() => unknown[]> {
  const { toast } = await import('sonner');
  return () => (toast.getHistory() as { title?: unknown }[]).map((raised) => raised.title);
}

async function freshNotices() {
  vi.resetModules();
  const delivery = await import('../core/notices/noticeDelivery');
  const { NOTICES } = await import('../core/notices/notices');
  const { FIELD_NOTICES } = await import('../core/notices/fieldNotices');
  const { NoticeArea } = await import('./NoticeArea');
  return { ...delivery, NOTICES, FIELD_NOTICES, NoticeArea };
}

afterEach(async () => {
  vi.doUnmock('sonner');
  // The notice area removes a dismissed notice 200 ms later; let those timers run while the page exists.
  const { toast } = await import('sonner');
  act(() => void toast.dismiss());
  await new Promise((resolve) => setTimeout(resolve, 300));
});

describe('notices raised before the notice area has loaded', () => {
  it('a notice raised before the area is even mounted is shown when it mounts', async () => {
    const { NOTICES, NoticeArea, isNoticeAreaWanted } = await freshNotices();
    expect(isNoticeAreaWanted()).toBe(false);
    NOTICES.storageUnavailable();
    expect(isNoticeAreaWanted()).toBe(true);
    render(<NoticeArea />);
    expect(
      await screen.findByText(
        'Tes modifications ne peuvent pas être enregistrées sur cet ordinateur : elles seront perdues à la fermeture.',
        {},
        { timeout: 5000 },
      ),
    ).toBeInTheDocument();
  });

  it('the area shows nothing until a notice comes; every notice raised while the library loads is shown', async () => {
    const { NOTICES, FIELD_NOTICES, NoticeArea } = await freshNotices();
    const { container } = render(<NoticeArea />);
    expect(container).toBeEmptyDOMElement();
    act(() => {
      NOTICES.trackLiked();
      FIELD_NOTICES.bossAbsent('Salon Iris');
      NOTICES.playlistEmpty();
    });
    for (const text of ['Track ajoutée à vos favoris ❤️', 'Salon Iris — Patron absent, à revisiter', 'Aucune track dans cette playlist']) {
      expect(await screen.findByText(text, {}, { timeout: 5000 })).toBeInTheDocument();
    }
  });

  it('notices keep their order through the wait', async () => {
    const { NOTICES, loadNoticeLibrary } = await freshNotices();
    const history = await libraryHistory();
    const since = history().length;
    NOTICES.trackLiked();
    NOTICES.queueCleared();
    NOTICES.pinIncorrect();
    // Not raised yet: the library of this copy is still on its way.
    expect(history()).toHaveLength(since);
    await loadNoticeLibrary();
    expect(history().slice(since)).toEqual(['Track ajoutée à vos favoris ❤️', 'File de lecture vidée', 'Code PIN incorrect']);
  });

  it('when the library cannot be fetched, the waiting notices stay and the next notice fetches it again', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    vi.resetModules();
    vi.doMock('sonner', () => {
      throw new Error('fetch failed');
    });
    const delivery = await import('../core/notices/noticeDelivery');
    const { NOTICES } = await import('../core/notices/notices');
    NOTICES.trackLiked();
    await expect(delivery.loadNoticeLibrary()).rejects.toThrow();

    vi.doUnmock('sonner');
    vi.resetModules();
    const history = await libraryHistory();
    const since = history().length;
    NOTICES.queueCleared();
    await delivery.loadNoticeLibrary();
    expect(history().slice(since)).toEqual(['Track ajoutée à vos favoris ❤️', 'File de lecture vidée']);
  });
});
