/**
 * The notices of the zones view: zones created, renamed and deleted, and the failures of the service's
 * zone procedures with the service's message.
 */
import { notify } from './notices';

export const ZONE_NOTICES = {
  zoneCreated: () => notify('success', 'Zone créée'),
  zoneCreatedLocally: () => notify('success', 'Zone créée (locale)'),
  zoneRenamed: () => notify('success', 'Zone renommée'),
  zoneDeleted: () => notify('success', 'Zone supprimée'),
  renameFailed: (message: string) => notify('error', `Renommage échoué: ${message}`),
  deleteFailed: (message: string) => notify('error', `Suppression échouée: ${message}`),
  playPauseFailed: (message: string) => notify('error', `Sync échoué: ${message}`),
  volumeFailed: (message: string) => notify('error', `Mise à jour échouée: ${message}`),
  moodArcsSynced: (count: number, businessType: string) =>
    notify('success', `Ambiances synchronisées sur ${count} zones (${businessType})`),
  moodArcsFailed: (message: string) => notify('error', `Sync ambiances échoué: ${message}`),
} as const;
