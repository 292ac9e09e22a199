import { act, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { MemoryRouter, useLocation } from '../router';
import { STORAGE_KEYS } from '../../core/storage/keys';
import { setUsageEventSink } from '../../core/usage/recorder';
import { InlineSearchBar, type InlineSearchBarProps } from './InlineSearchBar';
import { loadInlineSearchEngine } from './inlineSearchEngine';
import { getRecentSearches, reloadRecentSearches } from './recentSearches';
import { findSpeechRecognizer, type SpeechRecognizer, type SpeechResultEvent } from './useVoiceSearch';

function Where() {
  const location = useLocation();
  return <output data-testid="location">{location.pathname + location.search}</output>;
}

function mount(path = '/', props: Partial<InlineSearchBarProps> = {}) {
  const handlers = { onChooseTrack: vi.fn(), onChoosePlaylist: vi.fn(), onChooseGenre: vi.fn() };
  const view = render(
    <MemoryRouter initialEntries={[path]}>
      <InlineSearchBar speechRecognizer={null} {...handlers} {...props} />
      <Where />
      <p>Ailleurs</p>
    </MemoryRouter>,
  );
  return { ...handlers, ...view, user: userEvent.setup() };
}

const field = () => screen.getByRole('textbox', { name: 'Rechercher' });
const panel = () => screen.queryByRole('listbox');

beforeEach(() => reloadRecentSearches());
// The matching is fetched at the bar's first use; here it is there from the start (its fetching is
// tested on its own below).
beforeAll(() => loadInlineSearchEngine());

describe('InlineSearchBar', () => {
  it('opens on typing, shows the groups, and a mouse press outside closes it', async () => {
    const { user } = mount();
    expect(screen.getByRole('combobox')).toHaveAttribute('aria-expanded', 'false');
    await user.type(field(), 'zen');
    expect(screen.getByRole('combobox')).toHaveAttribute('aria-expanded', 'true');
    const results = panel()!;
    expect(results).toHaveAttribute('id', 'searchbar-inline-results');
    expect(within(results).getByRole('group', { name: 'Tracks' })).toHaveTextContent('Zen Garden');
    expect(within(results).getByRole('group', { name: 'Tracks' })).toHaveTextContent('Calmeria AI · Ambient');
    expect(within(results).getByRole('group', { name: 'Playlists' })).toHaveTextContent('Zen Wellness');
    await user.click(screen.getByText('Ailleurs'));
    expect(panel()).toBeNull();
  });

  it('says there is no result, with or without filters', async () => {
    const { user } = mount();
    await user.type(field(), 'qwxv');
    expect(screen.getByText('Aucun résultat pour "qwxv"')).toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: 'EDM' }));
    expect(screen.getByText('Aucun résultat avec ces filtres')).toBeInTheDocument();
  });

  it('the tempo chip narrows the tracks and records the toggle', async () => {
    const events: unknown[] = [];
    const stop = setUsageEventSink((name, properties) => events.push([name, properties]));
    localStorage.setItem(STORAGE_KEYS.recentSearches, '["jazz"]');
    reloadRecentSearches();
    const { user } = mount();
    await user.click(field());
    const chip = screen.getByRole('button', { name: '≤90 BPM' });
    await user.click(chip);
    expect(chip).toHaveAttribute('aria-pressed', 'true');
    const tracks = screen.getByRole('group', { name: 'Tracks' });
    expect(within(tracks).getByText('Tracks (filtré)')).toBeInTheDocument();
    const titles = within(tracks)
      .getAllByRole('option')
      .map((option) => option.firstChild?.textContent);
    expect(titles).toEqual(['Dîner aux Chandelles', 'Zen Garden', 'Soft Afternoon', 'Grand Hotel', 'Velvet Hours']);
    // The recent searches give way to the filtered results.
    expect(screen.queryByText('Recherches récentes')).toBeNull();
    await user.click(chip);
    await user.click(screen.getByRole('button', { name: 'Ambient' }));
    await user.click(screen.getByRole('button', { name: 'Effacer tous les filtres' }));
    stop();
    expect(events).toEqual([
      ['chip_filter_applied', { type: 'bpm', value: 'slow', active: true }],
      ['chip_filter_applied', { type: 'bpm', value: 'slow', active: false }],
      ['chip_filter_applied', { type: 'genre', value: 'ambient', active: true }],
    ]);
    expect(screen.getByText('Recherches récentes')).toBeInTheDocument();
  });

  it('choosing a track with the keyboard remembers the query, writes it into the address and empties the field', async () => {
    const { user, onChooseTrack } = mount('/?tab=x');
    await user.type(field(), 'bossa');
    await user.keyboard('{ArrowDown}{Enter}');
    expect(onChooseTrack).toHaveBeenCalledWith(expect.objectContaining({ title: 'Bossa do Sol' }));
    expect(screen.getByTestId('location')).toHaveTextContent('/?tab=x&q=bossa');
    expect(field()).toHaveValue('');
    expect(panel()).toBeNull();
    expect(getRecentSearches()).toEqual(['bossa']);
  });

  it('takes its query from the address at mount, results closed', () => {
    mount('/?q=bossa');
    expect(field()).toHaveValue('bossa');
    expect(panel()).toBeNull();
  });

  it('choosing a playlist or a genre calls the page and remembers the search', async () => {
    const { user, onChoosePlaylist, onChooseGenre } = mount();
    await user.type(field(), 'movement');
    await user.click(screen.getByRole('option', { name: 'Movement' }));
    expect(onChoosePlaylist).toHaveBeenCalledWith(expect.objectContaining({ id: 'movement' }));
    await user.type(field(), 'bossa');
    await user.click(within(screen.getByRole('group', { name: 'Genres' })).getByRole('option'));
    expect(onChooseGenre).toHaveBeenCalledWith('bossa-nova');
    expect(getRecentSearches()).toEqual(['Bossa Nova', 'movement']);
  });

  it('lists the recent searches while the field is empty; one sets the query, its cross removes it', async () => {
    localStorage.setItem(STORAGE_KEYS.recentSearches, '["jazz","lounge"]');
    reloadRecentSearches();
    const { user } = mount();
    await user.click(field());
    expect(screen.getByText('Recherches récentes')).toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: 'Supprimer "lounge" des recherches récentes' }));
    expect(getRecentSearches()).toEqual(['jazz']);
    expect(field()).toHaveValue('');
    await user.click(screen.getByRole('button', { name: 'jazz' }));
    expect(field()).toHaveValue('jazz');
    expect(field()).toHaveFocus();
    expect(screen.getByRole('group', { name: 'Genres' })).toHaveTextContent('Jazz & Swing');
  });

  it('the clear button empties the field and keeps the focus in it', async () => {
    const { user } = mount();
    expect(screen.queryByRole('button', { name: 'Effacer' })).toBeNull();
    await user.type(field(), 'zen');
    await user.click(screen.getByRole('button', { name: 'Effacer' }));
    expect(field()).toHaveValue('');
    expect(field()).toHaveFocus();
  });

  it('finds the standard or the prefixed recogniser, and none where the web view has neither', () => {
    class Standard {}
    class Prefixed {}
    expect(findSpeechRecognizer({ SpeechRecognition: Standard, webkitSpeechRecognition: Prefixed })).toBe(Standard);
    expect(findSpeechRecognizer({ webkitSpeechRecognition: Prefixed })).toBe(Prefixed);
    expect(findSpeechRecognizer({})).toBeNull();
    expect(findSpeechRecognizer({ webkitSpeechRecognition: 'oops' })).toBeNull();
    expect(findSpeechRecognizer(undefined)).toBeNull();
  });

  it('draws no microphone where the web view cannot recognise speech', () => {
    mount('/', { speechRecognizer: null });
    expect(screen.queryByRole('button', { name: 'Recherche vocale' })).toBeNull();
  });
});

describe('voice input', () => {
  class FakeRecognizer implements SpeechRecognizer {
    static last: FakeRecognizer | null = null;
    lang = '';
    continuous = true;
    interimResults = false;
    maxAlternatives = 0;
    onresult: ((event: SpeechResultEvent) => void) | null = null;
    onerror: ((event: { error: string }) => void) | null = null;
    onend: (() => void) | null = null;
    started = false;
    constructor() {
      FakeRecognizer.last = this;
    }
    start() {
      this.started = true;
    }
    stop() {
      this.onend?.();
    }
    abort() {
      this.onend?.();
    }
    say(text: string, isFinal: boolean) {
      const result = Object.assign([{ transcript: text }], { isFinal });
      act(() => this.onresult?.({ resultIndex: 0, results: [result] }));
    }
  }

  it('listens in French for one utterance, shows what it hears, then searches the cleaned words', async () => {
    const events: unknown[] = [];
    const stop = setUsageEventSink((name, properties) => events.push([name, properties]));
    const { user } = mount('/', { speechRecognizer: FakeRecognizer });
    await user.click(screen.getByRole('button', { name: 'Recherche vocale' }));
    const recognizer = FakeRecognizer.last!;
    expect(recognizer).toMatchObject({ started: true, lang: 'fr-FR', continuous: false, interimResults: true, maxAlternatives: 1 });
    expect(field()).toHaveAttribute('placeholder', 'Écoute en cours…');
    expect(screen.getByRole('combobox')).toHaveClass('listening');
    expect(screen.getByRole('button', { name: 'Arrêter la recherche vocale' })).toHaveClass('active');
    recognizer.say('Joue de la musique', false);
    expect(field()).toHaveValue('Joue de la musique');
    recognizer.say('Joue de la musique jazz', true);
    act(() => recognizer.onend?.());
    stop();
    expect(field()).toHaveValue('jazz');
    expect(screen.getByRole('group', { name: 'Genres' })).toHaveTextContent('Jazz & Swing');
    expect(events).toEqual([['voice_search_used', { query: 'jazz', lang: 'fr-FR' }]]);
    expect(screen.getByRole('button', { name: 'Recherche vocale' })).toBeInTheDocument();
  });

  it.each([
    ['not-allowed', "Microphone refusé. Autorisez l'accès au micro dans les paramètres."],
    ['no-speech', 'Aucune parole détectée.'],
    ['network', 'Erreur reconnaissance vocale: network'],
  ])('the error %s shows "%s" and typing still works', async (code, message) => {
    const { user } = mount('/', { speechRecognizer: FakeRecognizer });
    await user.click(screen.getByRole('button', { name: 'Recherche vocale' }));
    act(() => FakeRecognizer.last!.onerror?.({ error: code }));
    expect(screen.getByRole('alert')).toHaveTextContent(message);
    expect(screen.getByRole('button', { name: 'Recherche vocale' })).toBeInTheDocument();
    await user.type(field(), 'zen');
    expect(field()).toHaveValue('zen');
  });
});

describe('InlineSearchBar before its matching has arrived', () => {
  afterEach(() => {
    vi.doUnmock('./inlineMatching');
  });

  it('says nothing about results until the matching is there, then shows them', async () => {
    let release = () => {};
    const gate = new Promise<void>((resolve) => (release = resolve));
    vi.resetModules();
    vi.doMock('./inlineMatching', async (importOriginal) => {
      await gate;
      return importOriginal();
    });
    const fresh = await import('./InlineSearchBar');
    // The bar was imported afresh, and with it the router: its router must come from the same modules.
    const freshRouter = await import('../router');
    const user = userEvent.setup();
    render(
      <freshRouter.MemoryRouter>
        <fresh.InlineSearchBar speechRecognizer={null} onChooseTrack={vi.fn()} onChoosePlaylist={vi.fn()} onChooseGenre={vi.fn()} />
      </freshRouter.MemoryRouter>,
    );
    await user.type(field(), 'qwxv');
    expect(screen.getByRole('combobox')).toHaveAttribute('aria-expanded', 'true');
    expect(screen.queryByText('Aucun résultat pour "qwxv"')).toBeNull();
    expect(within(panel()!).queryAllByRole('option')).toHaveLength(0);

    act(() => release());
    expect(await screen.findByText('Aucun résultat pour "qwxv"')).toBeInTheDocument();
    await user.clear(field());
    await user.type(field(), 'zen');
    expect(within(panel()!).getByRole('group', { name: 'Tracks' })).toHaveTextContent('Zen Garden');
  });
});
