import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useEffect, type ReactNode } from 'react';
import {
  BrowserRouter,
  Link,
  MemoryRouter,
  Navigate,
  NavLink,
  Route,
  Routes,
  useLocation,
  useNavigate,
  useParams,
  useSearchParams,
} from '.';
import type { NavigateFunction } from './hooks';

/** Where the router is, as a person would read it off the page. */
function Where() {
  const { pathname, search, hash } = useLocation();
  return <output data-testid="where">{pathname + search + hash}</output>;
}
const where = () => screen.getByTestId('where').textContent;

/** Hands the navigate function out of the tree, so a test can move the router itself. */
let navigateFromTest: NavigateFunction;
function NavigateOut() {
  navigateFromTest = useNavigate();
  return null;
}

function ParamsView({ label }: { label: string }) {
  return <p>{`${label} ${JSON.stringify(useParams())}`}</p>;
}

/** The shape of the shell: absolute routes, then `/*` holding a nested table of relative routes. */
function Shell() {
  return (
    <Routes>
      <Route path="/login" element={<p>Connexion</p>} />
      <Route
        path="/*"
        element={
          <Routes>
            <Route index element={<p>Accueil</p>} />
            <Route path="explorer" element={<p>Explorer</p>} />
            <Route path="playlist/:id" element={<ParamsView label="Playlist" />} />
            <Route path="library" element={<ParamsView label="Bibliothèque" />} />
            <Route path="library/:tab" element={<ParamsView label="Bibliothèque" />} />
            <Route path="*" element={<p>Page introuvable</p>} />
          </Routes>
        }
      />
    </Routes>
  );
}

function inMemory(entries: string[], children: ReactNode = <Shell />) {
  return render(
    <MemoryRouter initialEntries={entries}>
      {children}
      <Where />
      <NavigateOut />
    </MemoryRouter>,
  );
}

describe('Routes', () => {
  it.each([
    ['/', 'Accueil'],
    ['/login', 'Connexion'],
    ['/explorer', 'Explorer'],
    ['/playlist/caf%C3%A9%20du%20coin', 'Playlist {"*":"playlist/café du coin","id":"café du coin"}'],
    ['/library', 'Bibliothèque {"*":"library"}'],
    ['/library/favorites', 'Bibliothèque {"*":"library/favorites","tab":"favorites"}'],
    ['/library/favorites/more', 'Page introuvable'],
    ['/nowhere', 'Page introuvable'],
  ])('at %s shows %s', (path, text) => {
    inMemory([path]);
    expect(screen.getByText(text)).toBeInTheDocument();
  });

  it('renders nothing when no route matches', () => {
    const { container } = render(
      <MemoryRouter initialEntries={['/kiosk']}>
        <Routes>
          <Route path="/login" element={<p>Connexion</p>} />
        </Routes>
      </MemoryRouter>,
    );
    expect(container).toBeEmptyDOMElement();
  });

  it('keeps the view mounted, with its state, when the address changes between two routes of the same view', async () => {
    const mounted = vi.fn();
    function Library() {
      useEffect(() => mounted(), []);
      return <p>{`onglet ${useParams().tab ?? 'aucun'}`}</p>;
    }
    inMemory(
      ['/library'],
      <Routes>
        <Route path="library" element={<Library />} />
        <Route path="library/:tab" element={<Library />} />
      </Routes>,
    );
    act(() => navigateFromTest('/library/history'));
    expect(await screen.findByText('onglet history')).toBeInTheDocument();
    expect(mounted).toHaveBeenCalledTimes(1);
  });

  it('resolves a relative navigation from the route that asks for it', () => {
    let fromPlaylist: NavigateFunction = () => {};
    function Playlist() {
      fromPlaylist = useNavigate();
      return null;
    }
    inMemory(
      ['/playlist/a'],
      <Routes>
        <Route
          path="/*"
          element={
            <Routes>
              <Route path="playlist/:id" element={<Playlist />} />
            </Routes>
          }
        />
      </Routes>,
    );
    act(() => fromPlaylist('similar?from=a'));
    expect(where()).toBe('/playlist/a/similar?from=a');
    act(() => fromPlaylist('../../explorer'));
    expect(where()).toBe('/explorer');
  });
});

describe('navigation', () => {
  it('goes back with navigate(-1), never past the first entry, and forward again', () => {
    inMemory(['/']);
    act(() => navigateFromTest('/explorer'));
    act(() => navigateFromTest('/library/history'));
    expect(screen.getByText(/Bibliothèque/)).toBeInTheDocument();
    act(() => navigateFromTest(-1));
    expect(where()).toBe('/explorer');
    act(() => navigateFromTest(-5));
    expect(where()).toBe('/');
    act(() => navigateFromTest(2));
    expect(where()).toBe('/library/history');
  });

  it('replaces the current entry when asked: back then skips it', () => {
    inMemory(['/']);
    act(() => navigateFromTest('/login'));
    act(() => navigateFromTest('/explorer', { replace: true }));
    expect(where()).toBe('/explorer');
    act(() => navigateFromTest(-1));
    expect(where()).toBe('/');
  });

  it('drops the entries ahead when a new one is pushed after going back', () => {
    inMemory(['/', '/explorer', '/login']);
    act(() => navigateFromTest(-1));
    act(() => navigateFromTest('/library'));
    act(() => navigateFromTest(1));
    expect(where()).toBe('/library');
    act(() => navigateFromTest(-1));
    expect(where()).toBe('/explorer');
  });

  it('goes to its target once mounted with <Navigate>, replacing the entry', () => {
    inMemory(
      ['/', '/old'],
      <Routes>
        <Route path="/old" element={<Navigate to="/login" replace />} />
        <Route path="/login" element={<p>Connexion</p>} />
      </Routes>,
    );
    expect(screen.getByText('Connexion')).toBeInTheDocument();
    act(() => navigateFromTest(-1));
    expect(where()).toBe('/');
  });

  it('keeps navigate the same function across navigations, and renders a location reader once per navigation', () => {
    const navigates = new Set<NavigateFunction>();
    let renders = 0;
    function Reader() {
      navigates.add(useNavigate());
      useLocation();
      renders += 1;
      return null;
    }
    inMemory(['/'], <Reader />);
    const before = renders;
    act(() => navigateFromTest('/explorer'));
    act(() => navigateFromTest('/library?tab=history'));
    act(() => navigateFromTest(-1));
    expect(renders - before).toBe(3);
    expect(navigates.size).toBe(1);
  });

  it('gives each visit of the same address its own key', () => {
    const keys: string[] = [];
    function Keys() {
      const { key } = useLocation();
      useEffect(() => {
        keys.push(key);
      }, [key]);
      return null;
    }
    inMemory(['/library'], <Keys />);
    act(() => navigateFromTest('/library'));
    act(() => navigateFromTest('/library'));
    expect(keys[0]).toBe('default');
    expect(new Set(keys).size).toBe(3);
  });

  it('fails clearly outside a router', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    expect(() => render(<NavigateOut />)).toThrow('useNavigate must be inside BrowserRouter or MemoryRouter');
  });
});

describe('BrowserRouter', () => {
  beforeEach(() => window.history.replaceState(null, '', '/'));

  function inBrowser() {
    return render(
      <BrowserRouter>
        <Shell />
        <Where />
        <NavigateOut />
      </BrowserRouter>,
    );
  }

  it('follows an address pushed by other code and announced with popstate', () => {
    inBrowser();
    act(() => {
      window.history.pushState({}, '', '/library/favorites');
      window.dispatchEvent(new PopStateEvent('popstate'));
    });
    expect(screen.getByText(/"tab":"favorites"/)).toBeInTheDocument();
  });

  it('writes its navigations to the window history and comes back with the browser', async () => {
    inBrowser();
    act(() => navigateFromTest('/explorer'));
    expect(window.location.pathname).toBe('/explorer');
    act(() => navigateFromTest('/playlist/x?from=home#titres'));
    expect(window.location.pathname + window.location.search + window.location.hash).toBe('/playlist/x?from=home#titres');
    expect(where()).toBe('/playlist/x?from=home#titres');
    // Back goes through the browser, which answers with popstate.
    act(() => navigateFromTest(-1));
    await waitFor(() => expect(where()).toBe('/explorer'));
    expect(screen.getByText('Explorer')).toBeInTheDocument();
    act(() => window.history.back());
    await waitFor(() => expect(where()).toBe('/'));
  });

  it('replaces the window entry when asked', async () => {
    inBrowser();
    act(() => navigateFromTest('/explorer'));
    act(() => navigateFromTest('/login', { replace: true }));
    act(() => navigateFromTest(-1));
    await waitFor(() => expect(where()).toBe('/'));
  });
});

describe('useSearchParams', () => {
  let setFromTest: ReturnType<typeof useSearchParams>[1];
  function Search() {
    const [params, setParams] = useSearchParams();
    setFromTest = setParams;
    return <p>{`genre=${params.get('genre') ?? ''} q=${params.getAll('q').join('|')}`}</p>;
  }

  it('reads the query and keeps the same object while the query stays the same', () => {
    const seen = new Set<URLSearchParams>();
    function Reader() {
      seen.add(useSearchParams()[0]);
      return null;
    }
    inMemory(['/explorer?genre=jazz&q=a&q=b'], <Search />);
    expect(screen.getByText('genre=jazz q=a|b')).toBeInTheDocument();

    render(
      <MemoryRouter initialEntries={['/explorer?genre=jazz']}>
        <Reader />
        <NavigateOut />
      </MemoryRouter>,
    );
    act(() => navigateFromTest('/explorer?genre=jazz'));
    act(() => navigateFromTest('/explorer?genre=lofi'));
    expect(seen.size).toBe(2);
  });

  it('sets a new query on the same page, pushing an entry unless told to replace it; the fragment goes', () => {
    inMemory(['/'], <Search />);
    act(() => navigateFromTest('/browse#haut'));
    act(() => setFromTest(new URLSearchParams({ genre: 'jazz' })));
    expect(where()).toBe('/browse?genre=jazz');
    act(() => setFromTest({ genre: 'lofi' }, { replace: true }));
    expect(where()).toBe('/browse?genre=lofi');
    act(() => navigateFromTest(-1));
    expect(where()).toBe('/browse#haut');
  });

  it('hands an updater the query of the moment, so two updates in a row both count', () => {
    inMemory(['/browse?genre=jazz'], <Search />);
    act(() => {
      setFromTest((current) => {
        current.append('q', 'calme');
        return current;
      });
      setFromTest((current) => {
        current.delete('genre');
        return current;
      });
    });
    expect(where()).toBe('/browse?q=calme');
    expect(screen.getByText('genre= q=calme')).toBeInTheDocument();
  });

  it('leaves no question mark behind when the query is emptied', () => {
    inMemory(['/browse?genre=jazz'], <Search />);
    act(() => setFromTest(new URLSearchParams()));
    expect(where()).toBe('/browse');
  });
});

describe('Link and NavLink', () => {
  /** Whether the click was left to the browser; jsdom is then kept from trying to load the address. */
  function clickLeftToBrowser(link: HTMLElement, init: MouseEventInit): boolean {
    let prevented: boolean | null = null;
    const after = (event: Event) => {
      prevented = event.defaultPrevented;
      event.preventDefault();
    };
    window.addEventListener('click', after);
    try {
      fireEvent.click(link, init);
    } finally {
      window.removeEventListener('click', after);
    }
    return prevented === false;
  }

  it('is an <a href> that navigates in place on a plain left click', async () => {
    const onClick = vi.fn();
    inMemory(
      ['/'],
      <Link to="/playlist/ete?from=home" className="carte" onClick={onClick}>
        Été
      </Link>,
    );
    const link = screen.getByRole('link', { name: 'Été' });
    expect(link).toHaveAttribute('href', '/playlist/ete?from=home');
    expect(link).toHaveClass('carte');
    await userEvent.setup().click(link);
    expect(where()).toBe('/playlist/ete?from=home');
    expect(onClick).toHaveBeenCalledTimes(1);
  });

  it.each([
    ['ctrl', { ctrlKey: true }],
    ['meta', { metaKey: true }],
    ['shift', { shiftKey: true }],
    ['alt', { altKey: true }],
    ['middle button', { button: 1 }],
  ])('leaves a %s click to the browser', (_label, init) => {
    inMemory(['/'], <Link to="/explorer">Explorer</Link>);
    expect(clickLeftToBrowser(screen.getByRole('link', { name: 'Explorer' }), init)).toBe(true);
    expect(where()).toBe('/');
  });

  it('leaves a link with its own target to the browser, and one whose onClick prevented the default alone', () => {
    inMemory(
      ['/'],
      <>
        <Link to="/explorer" target="_blank">
          Nouvel onglet
        </Link>
        <Link to="/explorer" onClick={(event) => event.preventDefault()}>
          Empêché
        </Link>
      </>,
    );
    expect(clickLeftToBrowser(screen.getByRole('link', { name: 'Nouvel onglet' }), {})).toBe(true);
    fireEvent.click(screen.getByRole('link', { name: 'Empêché' }));
    expect(where()).toBe('/');
  });

  it('replaces the entry when the link leads where the router already is', () => {
    inMemory(['/', '/explorer'], <Link to="/explorer">Explorer</Link>);
    fireEvent.click(screen.getByRole('link', { name: 'Explorer' }));
    act(() => navigateFromTest(-1));
    expect(where()).toBe('/');
  });

  it.each([
    ['/', '/', true, true],
    ['/library', '/', true, false],
    ['/library', '/', false, false],
    ['/library', '/library', false, true],
    ['/library/favorites', '/library', false, true],
    ['/library/favorites', '/library', true, false],
    ['/libraryx', '/library', false, false],
    ['/Library/', '/library', true, true],
  ])('at %s, a NavLink to %s (end %s) is active: %s', (path, to, end, active) => {
    inMemory(
      [path],
      <NavLink to={to} end={end} className={({ isActive }) => (isActive ? 'tab active' : 'tab')}>
        Onglet
      </NavLink>,
    );
    const link = screen.getByRole('link', { name: 'Onglet' });
    expect(link.classList.contains('active')).toBe(active);
    expect(link.getAttribute('aria-current')).toBe(active ? 'page' : null);
  });

  it('moves the active NavLink with the address', async () => {
    inMemory(
      ['/'],
      <nav>
        <NavLink to="/" end>
          Accueil
        </NavLink>
        <NavLink to="/library">Bibliothèque</NavLink>
      </nav>,
    );
    await userEvent.setup().click(screen.getByRole('link', { name: 'Bibliothèque' }));
    expect(screen.getByRole('link', { name: 'Bibliothèque' })).toHaveAttribute('aria-current', 'page');
    expect(screen.getByRole('link', { name: 'Accueil' })).not.toHaveAttribute('aria-current');
  });
});
