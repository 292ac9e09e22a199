import { checkAuthStartup, productionRefusalMessage } from './authMode';
import { isProductionHost } from './productionHost';

const page = (hostname: string, protocol = 'https:') => ({ hostname, protocol });

describe('isProductionHost', () => {
  it.each([
    ['', false],
    ['localhost', false],
    ['127.0.0.1', false],
    ['caisse.local', false],
    ['boutique.LOCAL', false],
    ['feature-x.calmeria.pages.dev', false],
    ['app.calmeria.fr', true],
    ['local.calmeria.fr', true],
    ['127.0.0.2', true],
  ])('%s → %s', (hostname, expected) => {
    expect(isProductionHost(page(hostname), '.pages.dev', false)).toBe(expected);
  });

  it('never counts inside the native mobile shell or on its schemes', () => {
    expect(isProductionHost(page('app.calmeria.fr'), '.pages.dev', true)).toBe(false);
    expect(isProductionHost(page('app.calmeria.fr', 'capacitor:'), '.pages.dev', false)).toBe(false);
  });
});

describe('checkAuthStartup', () => {
  const unconfigured = { authServiceUrl: '', authPublicKey: '', bypassAuthSwitch: false, previewHostSuffix: '.pages.dev' };

  it('refuses a production host without the hosted service, naming both settings and the switch', () => {
    expect(() => checkAuthStartup(unconfigured, page('app.calmeria.fr'), false)).toThrow(productionRefusalMessage());
    const message = productionRefusalMessage();
    expect(message.startsWith('[AuthContext]')).toBe(true);
    for (const name of ['VITE_AUTH_URL', 'VITE_AUTH_PUBLIC_KEY', 'VITE_BYPASS_AUTH']) expect(message).toContain(name);
  });

  it.each(['localhost', '127.0.0.1', 'poste.local'])('runs the guest bypass on %s', (hostname) => {
    expect(checkAuthStartup(unconfigured, page(hostname), false)).toBe('bypass');
  });

  it('allows the bypass on production with the explicit switch, and hosted mode when both settings are set', () => {
    expect(checkAuthStartup({ ...unconfigured, bypassAuthSwitch: true }, page('app.calmeria.fr'), false)).toBe('bypass');
    const hosted = { ...unconfigured, authServiceUrl: 'https://auth.example', authPublicKey: 'key' };
    expect(checkAuthStartup(hosted, page('app.calmeria.fr'), false)).toBe('hosted');
    expect(checkAuthStartup({ ...hosted, authPublicKey: '' }, page('localhost'), false)).toBe('bypass');
  });
});
