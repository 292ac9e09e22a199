/**
 * The notices of field mode, raised in the same notice area as the standard catalogue (`notices.ts`),
 * which they do not belong to: they speak the sales vocabulary of the prospect records.
 */
import { deliverNotice } from './noticeDelivery';
import { notify } from './notices';

export const FIELD_NOTICES = {
  bossAbsent: (name: string) => deliverNotice((toast) => toast(`${name} — Patron absent, à revisiter`, { icon: '👤' })),
  updateFailed: () => notify('error', 'Erreur lors de la mise à jour'),
  visitLogged: () => notify('success', 'Visite enregistrée'),
  noteSaved: () => notify('success', 'Note enregistrée'),
  noteSaveFailed: () => notify('error', 'Erreur lors de la sauvegarde'),
  statusUpdated: (statusLabel: string) => notify('success', `Statut mis à jour : ${statusLabel}`),
  statusFailed: (message: string) => notify('error', `Erreur : ${message}`),
  nameRequired: () => notify('error', 'Le nom du commerce est requis'),
  prospectAdded: (name: string) => notify('success', `${name} ajouté !`),
  addFailed: () => notify('error', 'Erreur lors de la création du prospect'),
} as const;
