import { act, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { toast } from 'sonner';
import { NoticeArea } from './NoticeArea';
import { resetUnsavedChangesForTests, writeJson } from '../core/storage/storage';
import { NOTICES, NOTICE_AREA, notify } from '../core/notices/notices';

interface Raised {
  type?: string;
  title?: unknown;
  duration?: number;
  action?: { label: string; onClick: () => void };
}

function lastRaised(): Raised {
  const history = toast.getHistory() as Raised[];
  return history[history.length - 1];
}

afterEach(() => {
  act(() => {
    toast.dismiss();
  });
  resetUnsavedChangesForTests();
});

// The notice area removes a dismissed notice 200 ms later; let that timer run while the page still exists,
// or it fires after the test environment is gone.
afterAll(() => new Promise((resolve) => setTimeout(resolve, 300)));

describe('NOTICES', () => {
  it.each<[string, () => void, string, string, number | undefined, string | undefined]>([
    ['trackLiked', () => NOTICES.trackLiked(), 'success', 'Track ajoutée à vos favoris ❤️', 2000, undefined],
    ['trackUnliked', () => NOTICES.trackUnliked(), 'success', 'Retirée des favoris', 2000, undefined],
    [
      'trackBanned',
      () => NOTICES.trackBanned('Zen Garden', () => {}),
      'success',
      '"Zen Garden" bannie. Plus jamais jouée.',
      5000,
      'Annuler',
    ],
    ['trackUnbanned', () => NOTICES.trackUnbanned(), 'success', 'Track débannie', 2000, undefined],
    ['trackAddedToQueue', () => NOTICES.trackAddedToQueue('The Trip'), 'success', '"The Trip" ajoutée à la file', 2000, undefined],
    ['trackPlayedNext', () => NOTICES.trackPlayedNext('The Trip'), 'success', '"The Trip" jouée juste après', 2000, undefined],
    ['queueRemoved', () => NOTICES.queueRemoved(), 'success', 'Track retirée de la file', 2000, undefined],
    ['queueCleared', () => NOTICES.queueCleared(), 'success', 'File de lecture vidée', 2000, undefined],
    ['playlistCreated', () => NOTICES.playlistCreated('Terrasse'), 'success', 'Playlist "Terrasse" créée', undefined, undefined],
    ['playlistSaved', () => NOTICES.playlistSaved(), 'success', 'Playlist sauvegardée', undefined, undefined],
    ['playlistDeleted', () => NOTICES.playlistDeleted(), 'success', 'Playlist supprimée', undefined, undefined],
    ['playlistRenamed', () => NOTICES.playlistRenamed(), 'success', 'Playlist renommée', undefined, undefined],
    [
      'playlistLiked with undo',
      () => NOTICES.playlistLiked('Yoga Flow', () => {}),
      'success',
      '"Yoga Flow" ajoutée à votre bibliothèque',
      6000,
      'Annuler',
    ],
    [
      'playlistLiked without undo',
      () => NOTICES.playlistLiked('Yoga Flow'),
      'success',
      '"Yoga Flow" ajoutée à votre bibliothèque',
      6000,
      undefined,
    ],
    [
      'playlistUnliked',
      () => NOTICES.playlistUnliked('Yoga Flow'),
      'info',
      '"Yoga Flow" retirée de votre bibliothèque',
      undefined,
      undefined,
    ],
    [
      'playlistFollowed',
      () => NOTICES.playlistFollowed('Jazz Club'),
      'success',
      '"Jazz Club" ajoutée à votre bibliothèque',
      3000,
      undefined,
    ],
    [
      'playlistDuplicated',
      () => NOTICES.playlistDuplicated('Jazz Club'),
      'success',
      '"Jazz Club" dupliquée dans votre bibliothèque',
      3000,
      undefined,
    ],
    ['historyCleared', () => NOTICES.historyCleared(), 'success', 'Historique effacé', undefined, undefined],
    ['settingsReset', () => NOTICES.settingsReset(), 'success', 'Paramètres réinitialisés', undefined, undefined],
    ['certificateGenerated', () => NOTICES.certificateGenerated(), 'success', 'Certificat de conformité généré 📄', undefined, undefined],
    ['onboardingComplete', () => NOTICES.onboardingComplete(), 'success', 'Configuration terminée ! Belle écoute 🎶', 3500, undefined],
    ['networkError', () => NOTICES.networkError(), 'error', 'Connexion perdue. Réessaye dans un instant.', 4000, undefined],
    [
      'audioError with a title',
      () => NOTICES.audioError('Bossa do Sol'),
      'error',
      'Impossible de lire "Bossa do Sol". On la skippe.',
      4000,
      undefined,
    ],
    ['audioError without a title', () => NOTICES.audioError(), 'error', 'Erreur audio.', 4000, undefined],
    ['audioBlocked', () => NOTICES.audioBlocked(), 'error', "Touche l'écran pour autoriser l'audio (iOS).", 5000, undefined],
    ['playlistEmpty', () => NOTICES.playlistEmpty(), 'error', 'Aucune track dans cette playlist', undefined, undefined],
    ['pinIncorrect', () => NOTICES.pinIncorrect(), 'error', 'Code PIN incorrect', undefined, undefined],
    ['saveError', () => NOTICES.saveError(), 'error', 'Sauvegarde impossible. Réessaye.', undefined, 'Réessayer'],
    ['nowPlaying', () => NOTICES.nowPlaying('Grand Hotel'), 'info', 'En cours : Grand Hotel', 2000, undefined],
    ['cmdkHint', () => NOTICES.cmdkHint(), 'info', 'Astuce : ⌘K pour rechercher partout', 4000, undefined],
    ['info', () => NOTICES.info('Lien copié', { duration: 1500 }), 'info', 'Lien copié', 1500, undefined],
    [
      'storageUnavailable',
      () => NOTICES.storageUnavailable(),
      'warning',
      'Tes modifications ne peuvent pas être enregistrées sur cet ordinateur : elles seront perdues à la fermeture.',
      Infinity,
      undefined,
    ],
  ])('%s', (_name, raise, kind, text, duration, actionLabel) => {
    raise();
    const raised = lastRaised();
    expect(raised.type).toBe(kind);
    expect(raised.title).toBe(text);
    expect(raised.duration).toBe(duration);
    expect(raised.action?.label).toBe(actionLabel);
  });

  it('holds the 30 entries of the catalogue', () => {
    expect(Object.keys(NOTICES)).toHaveLength(30);
  });
});

describe('notice area', () => {
  it('is set up at the bottom centre, 100 px up, expanded, with close buttons and 3 visible', () => {
    expect(NOTICE_AREA).toMatchObject({
      position: 'bottom-center',
      offset: 100,
      richColors: true,
      closeButton: true,
      expand: true,
      visibleToasts: 3,
    });
  });

  it('shows notices with a French close button; "Annuler" and "Réessayer" run the undo of the last ban', async () => {
    const user = userEvent.setup();
    render(<NoticeArea />);
    const undoFirst = vi.fn();
    const undoSecond = vi.fn();
    act(() => {
      NOTICES.trackBanned('Zen Garden', undoFirst);
      NOTICES.trackBanned('Power Pulse', undoSecond);
    });
    const first = (await screen.findByText('"Zen Garden" bannie. Plus jamais jouée.')).closest('li')!;
    expect(within(first).getByRole('button', { name: 'Fermer la notification' })).toBeInTheDocument();
    await user.click(within(first).getByRole('button', { name: 'Annuler' }));
    expect(undoSecond).toHaveBeenCalledTimes(1);
    expect(undoFirst).not.toHaveBeenCalled();

    act(() => NOTICES.saveError());
    const retry = (await screen.findByText('Sauvegarde impossible. Réessaye.')).closest('li')!;
    await user.click(within(retry).getByRole('button', { name: 'Réessayer' }));
    expect(undoSecond).toHaveBeenCalledTimes(2);
  });

  it('shows no action button for a liked playlist without undo', async () => {
    render(<NoticeArea />);
    act(() => NOTICES.playlistLiked('Cardio Blast'));
    const item = (await screen.findByText('"Cardio Blast" ajoutée à votre bibliothèque')).closest('li')!;
    expect(
      within(item)
        .getAllByRole('button')
        .map((b) => b.getAttribute('aria-label')),
    ).toEqual(['Fermer la notification']);
  });

  it('tells once that changes cannot be saved when the local storage is full', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    render(<NoticeArea />);
    act(() => {
      writeJson('calmeria:liked', [3], '[liked]');
      writeJson('calmeria:user-playlists', [], '[userPlaylists]');
    });
    const text = 'Tes modifications ne peuvent pas être enregistrées sur cet ordinateur : elles seront perdues à la fermeture.';
    expect(await screen.findAllByText(text)).toHaveLength(1);
    act(() => {
      writeJson('calmeria:liked', [3, 4], '[liked]');
    });
    expect(screen.getAllByText(text)).toHaveLength(1);
  });

  it('raises notices of the caller’s own with their options', () => {
    const onDismiss = vi.fn();
    notify('warning', 'Zone hors ligne', { duration: 7000, onDismiss });
    expect(lastRaised()).toMatchObject({ type: 'warning', title: 'Zone hors ligne', duration: 7000 });
  });
});
