// Download of the shop's broadcast certificate (a PDF).

import { bearerHeader } from '../auth/accessToken';
import { resolveOrigin } from '../rpc/serviceAvailability';

export const CERTIFICATE_TEXTS = {
  notFound: 'Certificat introuvable. Régénérez-le depuis votre profil.',
  failed: 'Erreur lors du téléchargement. Réessayez.',
} as const;

export type CertificateDownload = { ok: true; file: Blob } | { error: string };

export async function downloadCertificate(
  options: { origin?: string; token?: string | null; fetch?: typeof fetch } = {},
): Promise<CertificateDownload> {
  const origin = resolveOrigin(options.origin, 'api');
  if (origin === null) return { error: CERTIFICATE_TEXTS.failed };
  const doFetch = options.fetch ?? fetch;
  try {
    const response = await doFetch(`${origin}/api/certificate/download`, {
      method: 'GET',
      headers: bearerHeader(options.token),
    });
    if (!response.ok) return { error: CERTIFICATE_TEXTS.notFound };
    return { ok: true, file: await response.blob() };
  } catch {
    return { error: CERTIFICATE_TEXTS.failed };
  }
}
