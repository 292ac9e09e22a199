import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import type { BusinessProfile } from '../../account/rpc/rpcContract';
import { SettingsProvider, useSettingsContext } from '../../core/settings/SettingsProvider';
import { NoticeArea } from '../NoticeArea';
import { CertificateSection } from './CertificateSection';
import { formatIssueDate } from './certificateDates';

let profile: BusinessProfile | null = null;
vi.mock('./useCertificateProfile', () => ({ useCertificateProfile: () => profile }));
// The section shows only for a signed-in account, which needs a configured service (the default build has none).
vi.mock('../../account/rpc/serviceAvailability', async (original) => ({
  ...(await original<typeof import('../../account/rpc/serviceAvailability')>()),
  resolveOrigin: (given: string | null | undefined) => (given === undefined ? 'https://api.calmeria.test' : given),
}));

function OnboardingProbe() {
  const { showOnboarding } = useSettingsContext();
  return <output data-testid="onboarding">{String(showOnboarding)}</output>;
}

function renderSection() {
  // An onboarding record exists: the onboarding is closed until the section opens it.
  localStorage.setItem('calmeria:onboarded', JSON.stringify({ businessType: 'bar' }));
  return render(
    <SettingsProvider>
      <CertificateSection />
      <OnboardingProbe />
      <NoticeArea />
    </SettingsProvider>,
  );
}

afterEach(() => {
  profile = null;
  vi.unstubAllGlobals();
});

describe('formatIssueDate', () => {
  it.each([
    ['2025-03-05', '05/03/2025'],
    ['2024-12-31T10:00:00', '31/12/2024'],
    ['bientôt', 'bientôt'],
    [null, ''],
    ['', ''],
  ])('%s reads %s', (raw, shown) => {
    expect(formatIssueDate(raw)).toBe(shown);
  });
});

describe('CertificateSection', () => {
  it('without a completed identity offers to complete the profile, even with a number', () => {
    profile = { establishmentIdentityCompleted: false, certificateNumber: 'CAL-1' };
    renderSection();
    expect(screen.getByText(/Complétez votre profil d'établissement pour générer votre certificat de diffusion\./)).toBeInTheDocument();
    expect(screen.queryByText('CAL-1')).not.toBeInTheDocument();
    expect(screen.getByTestId('onboarding')).toHaveTextContent('false');
    fireEvent.click(screen.getByRole('button', { name: 'Compléter mon profil' }));
    expect(screen.getByTestId('onboarding')).toHaveTextContent('true');
  });

  it('shows the number, the French date and the public verification link', () => {
    profile = { establishmentIdentityCompleted: true, certificateNumber: 'CAL-2025-0042', certificateIssuedAt: '2025-03-05' };
    renderSection();
    expect(screen.getByText('CAL-2025-0042')).toHaveClass('settings-certificate__number');
    expect(screen.getByText('05/03/2025')).toBeInTheDocument();
    const link = screen.getByRole('link', { name: 'verify.calmeria.fr/verify/CAL-2025-0042' });
    expect(link).toHaveAttribute('href', 'https://verify.calmeria.fr/verify/CAL-2025-0042');
    expect(link).toHaveAttribute('target', '_blank');
  });

  it('saves the downloaded PDF under the certificate number, sending the request once', async () => {
    profile = { establishmentIdentityCompleted: true, certificateNumber: 'CAL-7' };
    let release: (response: Response) => void = () => {};
    const fetchStub = vi.fn(() => new Promise<Response>((resolve) => (release = resolve)));
    vi.stubGlobal('fetch', fetchStub);
    const saved: string[] = [];
    vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
      saved.push(this.download);
    });
    vi.stubGlobal('URL', Object.assign(URL, { createObjectURL: () => 'blob:cert', revokeObjectURL: () => {} }));
    renderSection();
    fireEvent.click(screen.getByRole('button', { name: 'Télécharger mon Certificat (PDF)' }));
    expect(await screen.findByRole('button', { name: 'Téléchargement…' })).toBeDisabled();
    release(new Response(new Blob(['%PDF-1.4']), { status: 200 }));
    await screen.findByRole('button', { name: 'Télécharger mon Certificat (PDF)' });
    expect(saved).toEqual(['certificat-calmeria-CAL-7.pdf']);
    expect(fetchStub).toHaveBeenCalledTimes(1);
    expect(String((fetchStub.mock.calls[0] as unknown[])[0])).toMatch(/\/api\/certificate\/download$/);
  });

  it.each([
    ['a refusal', () => Promise.resolve(new Response('', { status: 404 })), 'Certificat introuvable. Régénérez-le depuis votre profil.'],
    ['a network failure', () => Promise.reject(new TypeError('Failed to fetch')), 'Erreur lors du téléchargement. Réessayez.'],
  ])('%s shows its notice', async (_, answer, text) => {
    profile = { establishmentIdentityCompleted: true, certificateNumber: 'CAL-8' };
    vi.stubGlobal('fetch', vi.fn(answer));
    renderSection();
    fireEvent.click(screen.getByRole('button', { name: 'Télécharger mon Certificat (PDF)' }));
    expect(await screen.findByText(text)).toBeInTheDocument();
    await waitFor(() => expect(screen.getByRole('button', { name: 'Télécharger mon Certificat (PDF)' })).toBeEnabled());
  });
});
