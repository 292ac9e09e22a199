// The application's foundation in a real browser: the built page, its public files, and the interface
// state shared between two windows of the same origin.

/** Waits until `predicate` holds in the page, or fails with `message`. */
async function waitInPage(page, predicate, arg, message) {
  try {
    await page.waitForFunction(predicate, arg, { timeout: 10_000 });
  } catch {
    throw new Error(message);
  }
}

export const tests = [
  {
    name: 'la page construite s’affiche en français sans erreur de console',
    async run({ newPage, expect }) {
      const page = await newPage('/');
      await page.getByRole('heading', { level: 1, name: 'Calmeria' }).waitFor();
      expect((await page.title()) === 'Calmeria', `title is ${await page.title()}`);
      expect((await page.getAttribute('html', 'lang')) === 'fr', 'the document language is not fr');
      await page.getByRole('heading', { name: 'Playlists à la une' }).waitFor();
      expect((await page.getByRole('button', { name: /Morning Coffee/ }).count()) === 1, 'no Morning Coffee card');
      await page.getByRole('region', { name: /Notifications/ }).waitFor({ state: 'attached' });
      const theme = await page.getAttribute('html', 'data-theme');
      expect(theme === 'light' || theme === 'dark', `data-theme is ${theme}`);
      const accent = await page.evaluate(() => getComputedStyle(document.documentElement).getPropertyValue('--accent-hover').trim());
      expect(accent === '#ca8a5e', `--accent-hover is ${accent}`);
    },
  },
  {
    name: 'les fichiers publics sont servis tels quels',
    async run({ newPage, baseUrl, expect }) {
      const page = await newPage('/');
      const fetchFile = async (path) => {
        const response = await page.request.get(baseUrl + path);
        expect(response.ok(), `${path} answered ${response.status()}`);
        return response;
      };
      const manifest = await (await fetchFile('/manifest.json')).json();
      expect(manifest.short_name === 'Calmeria' && manifest.icons.length === 3, 'manifest.json is not ours');
      expect((await (await fetchFile('/robots.txt')).text()) === 'User-agent: *\nDisallow:\n', 'robots.txt differs');
      expect((await (await fetchFile('/_headers')).text()).startsWith('/*\n'), '_headers differs');
      for (const icon of ['/favicon.ico', '/logo192.png', '/logo512.png']) {
        expect((await (await fetchFile(icon)).body()).length > 100, `${icon} is empty`);
      }
      const logoLoaded = await page.evaluate(async () => {
        const image = new Image();
        image.src = '/logo512.png';
        await image.decode();
        return image.naturalWidth;
      });
      expect(logoLoaded === 512, `logo512.png decodes to ${logoLoaded} px`);
    },
  },
  {
    name: 'deux fenêtres partagent l’état de l’interface',
    async run({ newPage, expect }) {
      const first = await newPage('/');
      const second = await newPage('/');
      await first.getByRole('heading', { level: 1, name: 'Calmeria' }).waitFor();
      await second.getByRole('heading', { level: 1, name: 'Calmeria' }).waitFor();

      await first.getByRole('button', { name: 'Ouvrir le menu' }).click();
      await second.getByRole('navigation', { name: 'Menu principal' }).waitFor({ timeout: 10_000 });
      expect((await second.getByRole('button', { name: 'Fermer le menu' }).count()) === 1, 'menu button not updated');

      await first.getByRole('button', { name: /Zen Wellness/ }).click();
      await second.getByText('Dernière playlist ouverte : Zen Wellness').waitFor({ timeout: 10_000 });

      // The playlist last opened is persisted; the open menu is not.
      await second.reload();
      await second.getByText('Dernière playlist ouverte : Zen Wellness').waitFor();
      await waitInPage(
        second,
        () => JSON.parse(localStorage.getItem('calmeria:ui') ?? 'null')?.state?.currentPlaylist?.id === 'zen-wellness',
        undefined,
        'calmeria:ui does not hold the playlist',
      );
      expect((await second.getByRole('navigation', { name: 'Menu principal' }).count()) === 0, 'the menu state was persisted');
    },
  },
  {
    name: 'des valeurs illisibles dans le stockage n’empêchent pas le démarrage',
    async run({ newPage, expect }) {
      const page = await newPage('/');
      await page.evaluate(() => {
        const keys = [
          'calmeria:ui', 'calmeria:player', 'calmeria:business', 'calmeria:settings', 'calmeria:history',
          'calmeria:liked', 'calmeria:banned', 'calmeria:user-playlists', 'calmeria:liked-playlists',
          'calmeria:onboarded', 'calmeria:schedule-v1', 'calmeria:local-zones', 'calmeria:eq-bands',
        ];
        keys.forEach((key, i) => localStorage.setItem(key, ['{oops', 'null', '42', '[[[]]]'][i % 4]));
      });
      await page.reload();
      await page.getByRole('heading', { level: 1, name: 'Calmeria' }).waitFor();
      await page.getByText('Aucune playlist ouverte').waitFor();
      const theme = await page.getAttribute('html', 'data-theme');
      expect(theme === 'light' || theme === 'dark', `data-theme is ${theme}`);
    },
  },
];
