// "Mon Certificat de diffusion": the shop's broadcast certificate, or the way to earn one.
import { useState } from 'react';
import { getAccessToken } from '../../account/auth/accessToken';
import { downloadCertificate } from '../../account/compliance/certificateApi';
import { CONFIG } from '../../core/config';
import { notify } from '../../core/notices/notices';
import { useSettingsContext } from '../../core/settings/SettingsProvider';
import { certificateFileName, formatIssueDate } from './certificateDates';
import { SettingsSection } from './SettingsSection';
import { useCertificateProfile } from './useCertificateProfile';

function saveFile(file: Blob, name: string): void {
  const url = URL.createObjectURL(file);
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  // Revoked after the click has handed the file to the browser.
  setTimeout(() => URL.revokeObjectURL(url), 0);
}

function CertificateDetails({ number, issuedAt }: { number: string; issuedAt: string | null | undefined }) {
  const [downloading, setDownloading] = useState(false);
  const verifyUrl = `${CONFIG.certificateVerifyOrigin}/verify/${encodeURIComponent(number)}`;
  const verifyHost = new URL(CONFIG.certificateVerifyOrigin).host;

  const download = async () => {
    setDownloading(true);
    try {
      const result = await downloadCertificate({ token: getAccessToken() });
      if ('error' in result) notify('error', result.error);
      else saveFile(result.file, certificateFileName(number));
    } finally {
      setDownloading(false);
    }
  };

  return (
    <dl className="settings-certificate">
      <dt>Numéro de certificat</dt>
      <dd className="settings-certificate__number">{number}</dd>
      <dt>Date d'émission</dt>
      <dd>{formatIssueDate(issuedAt)}</dd>
      <dt>Vérification publique</dt>
      <dd>
        <a href={verifyUrl} target="_blank" rel="noopener noreferrer">
          {verifyHost}/verify/{number}
        </a>
      </dd>
      <dd className="settings-certificate__download">
        <button type="button" className="button button--primary" disabled={downloading} onClick={() => void download()}>
          {downloading ? 'Téléchargement…' : 'Télécharger mon Certificat (PDF)'}
        </button>
      </dd>
    </dl>
  );
}

export function CertificateSection() {
  const { setShowOnboarding } = useSettingsContext();
  const profile = useCertificateProfile();
  const number = profile?.certificateNumber;
  return (
    <SettingsSection title="Mon Certificat de diffusion" id="certificate">
      {profile?.establishmentIdentityCompleted === true && number ? (
        <CertificateDetails number={number} issuedAt={profile.certificateIssuedAt} />
      ) : (
        <p className="settings-help">
          Complétez votre profil d'établissement pour générer votre certificat de diffusion.{' '}
          <button type="button" className="settings-link-button" onClick={() => setShowOnboarding(true)}>
            Compléter mon profil
          </button>
        </p>
      )}
    </SettingsSection>
  );
}
