// The classification sheet against a real tRPC server on loopback: the steps a person taps through, what
// the preview and the confirmation send, and what a failure leaves on screen.
import { act, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { toast } from 'sonner';
import { startFieldService, type FieldService } from '../../account/field/fieldServicePeer.node';
import { createQueryClient } from '../../account/rpc/queryClient';
import { createRpcClient } from '../../account/rpc/rpcClient';
import { rpcQueryKey } from '../../account/rpc/rpcQueries';
import { RpcProvider } from '../../account/rpc/RpcProvider';
import { NoticeArea } from '../NoticeArea';
import './sheetTestEnvironment';
import { StatusClassifierSheet } from './StatusClassifierSheet';

vi.setConfig({ testTimeout: 20_000 });

/** Answers travel through a real server: wait for them longer than the default second. */
const SLOW = { timeout: 5_000 };

let service: FieldService;
beforeEach(async () => {
  service = await startFieldService([{ id: 'p1', name: 'Coiffure Lou' }]);
});
afterEach(async () => {
  act(() => void toast.dismiss());
  await service.close();
});

function mount() {
  const onClose = vi.fn();
  const onConfirmed = vi.fn();
  const queryClient = createQueryClient();
  const client = createRpcClient({ origin: service.origin, getToken: () => 'jeton' });
  render(
    <RpcProvider client={client} queryClient={queryClient}>
      <StatusClassifierSheet open onClose={onClose} prospectId="p1" prospectName="Coiffure Lou" onConfirmed={onConfirmed} />
      <NoticeArea />
    </RpcProvider>,
  );
  return { onClose, onConfirmed, queryClient, sheet: screen.getByRole('dialog', { name: 'Classer le prospect' }) };
}

describe('StatusClassifierSheet', () => {
  it('classifies "Concurrent — Engagé" with its detail left empty and a note, then confirms', async () => {
    const user = userEvent.setup();
    const { sheet, onConfirmed, onClose, queryClient } = mount();
    // Something the confirmation must mark stale.
    queryClient.setQueryData(rpcQueryKey('salons.list', { limit: 200 }), { salons: [] });
    expect(within(sheet).getByText('Coiffure Lou')).toBeInTheDocument();
    expect(within(sheet).queryByRole('button', { name: 'Retour' })).toBeNull();

    await user.click(within(sheet).getByRole('button', { name: 'Refus' }));
    expect(within(sheet).getByRole('heading', { name: 'Refus' })).toBeInTheDocument();
    await user.click(within(sheet).getByRole('button', { name: 'Concurrent — Engagé' }));
    expect(within(sheet).getByPlaceholderText('Nom du concurrent')).toBeInTheDocument();
    expect(within(sheet).queryByText('Date de rendez-vous / revisit')).toBeNull();
    await user.type(within(sheet).getByPlaceholderText('Notes sur la visite…'), 'Contrat juin');
    service.preview = { lifecycleChange: 'NURTURE', actions: [{ description: 'Relance dans 6 mois' }] };
    await user.click(within(sheet).getByRole('button', { name: 'Suivant' }));

    expect(await within(sheet).findByText('Relance dans 6 mois', {}, SLOW)).toBeInTheDocument();
    expect(within(sheet).getByText('NURTURE').tagName).toBe('STRONG');
    expect(service.callsTo('salons.previewStatusActions')).toEqual([
      { salonId: 'p1', status: 'D_COMPETITOR_LOCKED', metadata: { notes: 'Contrat juin' } },
    ]);

    await user.click(within(sheet).getByRole('button', { name: 'Confirmer' }));
    await waitFor(() => expect(onConfirmed).toHaveBeenCalledTimes(1), SLOW);
    expect(onClose).toHaveBeenCalled();
    expect(service.callsTo('salons.confirmStatus')).toEqual([
      { salonId: 'p1', status: 'D_COMPETITOR_LOCKED', metadata: { notes: 'Contrat juin' } },
    ]);
    expect(await screen.findByText('Statut mis à jour : Concurrent — Engagé', {}, SLOW)).toBeInTheDocument();
    expect(queryClient.getQueryState(rpcQueryKey('salons.list', { limit: 200 }))?.isInvalidated).toBe(true);
  });

  it('goes straight to the preview of "À visiter", sends no metadata, and back returns to the list', async () => {
    const user = userEvent.setup();
    const { sheet } = mount();
    service.preview = {};
    await user.click(within(sheet).getByRole('button', { name: 'Pas visité' }));
    await user.click(within(sheet).getByRole('button', { name: 'À visiter' }));
    expect(await within(sheet).findByText('Aucune action automatique.', {}, SLOW)).toBeInTheDocument();
    expect(service.callsTo('salons.previewStatusActions')).toEqual([{ salonId: 'p1', status: 'A_TO_VISIT', metadata: {} }]);

    await user.click(within(sheet).getByRole('button', { name: 'Annuler' }));
    expect(within(sheet).getByRole('button', { name: 'Tournée prévue' })).toBeInTheDocument();
    await user.click(within(sheet).getByRole('button', { name: 'À visiter' }));
    await user.click(await within(sheet).findByRole('button', { name: 'Confirmer' }, SLOW));
    await waitFor(() => expect(service.callsTo('salons.confirmStatus')).toEqual([{ salonId: 'p1', status: 'A_TO_VISIT' }]), SLOW);
  });

  it('keeps "Suivant" shut for "Demo planifiée" until a date from today on is chosen', async () => {
    const user = userEvent.setup();
    const { sheet } = mount();
    await user.click(within(sheet).getByRole('button', { name: 'Intéressé' }));
    expect(within(sheet).getByRole('button', { name: 'Demo planifiée' })).toHaveTextContent('Date requise');
    await user.click(within(sheet).getByRole('button', { name: 'Demo planifiée' }));
    const next = within(sheet).getByRole('button', { name: 'Suivant' });
    expect(next).toBeDisabled();
    const date = within(sheet).getByLabelText('Date de rendez-vous / revisit');
    expect(date).toHaveAttribute('min', new Date().toISOString().slice(0, 10));
    await user.type(date, '2030-02-14');
    expect(next).toBeEnabled();
  });

  it("stays on the preview with the service's message when the confirmation fails, and shows no actions when the preview fails", async () => {
    const user = userEvent.setup();
    const { sheet, onConfirmed } = mount();
    service.failing.set('salons.previewStatusActions', 'Aperçu indisponible');
    service.failing.set('salons.confirmStatus', 'Statut verrouillé');
    await user.click(within(sheet).getByRole('button', { name: 'Client' }));
    await user.click(within(sheet).getByRole('button', { name: 'Client sain' }));
    expect(await within(sheet).findByText('Aucune action automatique.', {}, { timeout: 5000 })).toBeInTheDocument();
    await user.click(within(sheet).getByRole('button', { name: 'Confirmer' }));
    expect(await screen.findByText('Erreur : Statut verrouillé', {}, SLOW)).toBeInTheDocument();
    expect(within(sheet).getByRole('button', { name: 'Confirmer' })).toBeEnabled();
    expect(onConfirmed).not.toHaveBeenCalled();
  });

  it('closes from the close button back to the categories', async () => {
    const user = userEvent.setup();
    const { sheet, onClose } = mount();
    await user.click(within(sheet).getByRole('button', { name: 'Boss pas vu' }));
    await user.click(within(sheet).getByRole('button', { name: 'Fermer' }));
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(within(sheet).getByRole('heading', { name: 'Classer le prospect' })).toBeInTheDocument();
  });
});
