import { render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { AuthProvider } from '../../account/auth/AuthProvider';
import { ASSISTANT_OFFLINE_NOTE } from '../../account/support/supportTexts';
import { STORAGE_KEYS } from '../../core/storage/keys';
import { SAVChatWidget } from './SAVChatWidget';

afterEach(() => vi.unstubAllGlobals());

function renderWidget(origin: string | null = null) {
  const fetchSpy = vi.fn<typeof fetch>(() => Promise.reject(new Error('no request expected')));
  vi.stubGlobal('fetch', fetchSpy);
  render(
    <AuthProvider>
      <SAVChatWidget origin={origin} fetch={fetchSpy} />
    </AuthProvider>,
  );
  return { fetchSpy, user: userEvent.setup() };
}

const drawer = () => screen.getByRole('dialog', { name: 'Support Calmeria' });
const navigation = () => within(drawer()).getByRole('navigation', { name: 'Navigation' });

describe('support widget without a chat service', { timeout: 20_000 }, () => {
  it('opens on the help articles, says the assistant needs a connection, and answers from the help centre without a request', async () => {
    const { fetchSpy, user } = renderWidget(null);
    await user.click(screen.getByRole('button', { name: 'Ouvrir le chat support' }));

    expect(within(drawer()).getByRole('heading', { name: 'Aide' })).toBeInTheDocument();
    expect(within(drawer()).getByText(ASSISTANT_OFFLINE_NOTE)).toBeInTheDocument();
    expect(within(drawer()).getByText('Trouver une réponse · 8 collections')).toBeInTheDocument();
    expect(within(navigation()).getByRole('button', { name: 'Aide' })).toHaveAttribute('aria-current', 'page');

    // A question asked anyway gets the articles that match it.
    await user.click(within(navigation()).getByRole('button', { name: 'Accueil' }));
    expect(screen.getByRole('heading', { name: 'Bonjour vous 👋' })).toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: 'Envoyez-nous un message' }));
    expect(screen.getByText('Calo · Support')).toBeInTheDocument();
    await user.click(screen.getByRole('textbox', { name: 'Votre question' }));
    await user.paste("J'ai oublié le code PIN de mes employés");
    await user.click(screen.getByRole('button', { name: 'Envoyer' }));

    await waitFor(() => expect(document.querySelector('.sav-msg-assistant')?.textContent).toContain("• J'ai oublié mon code PIN employé"));
    expect(document.querySelector('.sav-msg-assistant')?.textContent).toMatch(/^L'assistant Calo a besoin d'une connexion/);
    expect(fetchSpy).not.toHaveBeenCalled();
    expect(globalThis.fetch).not.toHaveBeenCalled();
    const stored = JSON.parse(localStorage.getItem(STORAGE_KEYS.savConversations) ?? '[]') as { title: string; messages: unknown[] }[];
    expect(stored[0]).toMatchObject({ title: "J'ai oublié le code PIN" });
    expect(stored[0].messages).toHaveLength(2);
  });

  it('reads an article from a collection and comes back through each level', async () => {
    const { user } = renderWidget(null);
    await user.click(screen.getByRole('button', { name: 'Ouvrir le chat support' }));
    const account = screen.getByRole('button', { name: /Compte & abonnement/ });
    expect(account).toHaveTextContent('4 articles');
    expect(screen.getByRole('button', { name: /Audio & lecture/ })).toHaveTextContent('3 articles');

    await user.click(screen.getByRole('button', { name: /Audio & lecture/ }));
    await user.click(screen.getByRole('button', { name: /Configurer le crossfade entre les pistes/ }));
    expect(screen.getByRole('heading', { name: 'Configurer le crossfade entre les pistes' })).toBeInTheDocument();
    // A heading line loses its marks; a bullet keeps its dash; a numbered step is a plain line.
    expect(screen.getByText('Régler la durée').tagName).toBe('STRONG');
    expect(screen.getByText(/^- 3 à 5 secondes/)).toHaveClass('sav-article__bullet');
    expect(screen.getByText(/^1\. Ouvrez Paramètres/)).toBeInTheDocument();
    // The tab of the view the article was opened from stays marked.
    expect(within(navigation()).getByRole('button', { name: 'Aide' })).toHaveAttribute('aria-current', 'page');

    await user.click(screen.getByRole('button', { name: 'Utile' }));
    expect(screen.getByRole('status')).toHaveTextContent('Merci pour votre retour.');

    await user.click(screen.getByRole('button', { name: 'Retour' }));
    expect(screen.getByRole('button', { name: /Résoudre les problèmes de lecture audio/ })).toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: 'Retour' }));
    expect(screen.getByRole('heading', { name: 'Aide' })).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Retour' })).toBeNull();
  });

  it('finds articles from the search field, and says when none matches', async () => {
    const { user } = renderWidget(null);
    await user.click(screen.getByRole('button', { name: 'Ouvrir le chat support' }));
    await user.type(screen.getByRole('searchbox', { name: "Rechercher dans l'aide" }), 'airplay');
    const results = screen.getByRole('list', { name: 'Résultats de la recherche' });
    expect(within(results).getAllByRole('button')[0]).toHaveTextContent('Utiliser AirPlay 2 avec Calmeria');
    await user.clear(screen.getByRole('searchbox', { name: "Rechercher dans l'aide" }));
    await user.type(screen.getByRole('searchbox', { name: "Rechercher dans l'aide" }), 'qwxz');
    expect(screen.getByText('Aucun article ne correspond à « qwxz ».')).toBeInTheDocument();
  });

  it('keeps its view and conversation when closed, and lists the conversation with its last message', async () => {
    const { user } = renderWidget('http://127.0.0.1:9');
    await user.click(screen.getByRole('button', { name: 'Ouvrir le chat support' }));
    // With a service, it opens on the home.
    expect(screen.getByText('Comment pouvons-nous vous aider ?')).toBeInTheDocument();
    expect(
      screen.getAllByRole('button', { name: /Comment annuler mon abonnement|Quelle différence|crossfade|zone de diffusion|SACEM/ }),
    ).toHaveLength(5);
    await user.click(screen.getByRole('button', { name: 'Envoyez-nous un message' }));
    // Started but not sent: already stored.
    expect(JSON.parse(localStorage.getItem(STORAGE_KEYS.savConversations) ?? '[]')).toHaveLength(1);

    await user.click(screen.getByRole('button', { name: 'Fermer' }));
    expect(screen.queryByRole('dialog')).toBeNull();
    await user.click(screen.getByRole('button', { name: 'Ouvrir le chat support' }));
    expect(screen.getByText("Bonjour ! Je suis Calo, l'assistant Calmeria.")).toBeInTheDocument();

    await user.click(screen.getByRole('button', { name: 'Retour' }));
    await user.click(within(navigation()).getByRole('button', { name: 'Conversations' }));
    expect(screen.getByRole('heading', { name: 'Vos conversations' })).toBeInTheDocument();
    expect(screen.getByRole('button', { name: /Nouvelle conversation/ })).toHaveTextContent("à l'instant");
  });
});
