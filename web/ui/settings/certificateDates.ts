// How the certificate's issue date and file are named on the settings page.

const DATE_ONLY = /^\d{4}-\d{2}-\d{2}$/;

function twoDigits(value: number): string {
  return String(value).padStart(2, '0');
}

/** "dd/mm/yyyy" for a readable date, the raw text when it cannot be read, empty when absent. */
export function formatIssueDate(raw: string | null | undefined): string {
  if (!raw) return '';
  const date = new Date(raw);
  if (Number.isNaN(date.getTime())) return raw;
  // A bare calendar date is read as midnight UTC: keep that day whatever the local time zone.
  const utc = DATE_ONLY.test(raw);
  const day = utc ? date.getUTCDate() : date.getDate();
  const month = (utc ? date.getUTCMonth() : date.getMonth()) + 1;
  const year = utc ? date.getUTCFullYear() : date.getFullYear();
  return `${twoDigits(day)}/${twoDigits(month)}/${year}`;
}

/** The file name the downloaded certificate is saved under. */
export function certificateFileName(number: string | null | undefined): string {
  return `certificat-calmeria-${number || 'calmeria'}.pdf`;
}
