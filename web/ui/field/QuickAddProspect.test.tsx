// Quick add against a real tRPC server on loopback: the position and directory steps, the form, what the
// creation sends, and the form kept filled after a failure.
import { act, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { toast } from 'sonner';
import type { CompanyCandidate } from '../../account/directory/companyDirectory';
import { startFieldService, type FieldService } from '../../account/field/fieldServicePeer.node';
import type { PositionResult } from '../../account/field/position';
import { nearbyCandidates } from '../../account/field/quickAdd';
import { createQueryClient } from '../../account/rpc/queryClient';
import { createRpcClient } from '../../account/rpc/rpcClient';
import { RpcProvider } from '../../account/rpc/RpcProvider';
import { NoticeArea } from '../NoticeArea';
import './sheetTestEnvironment';
import { QuickAddProspect, type QuickAddServices } from './QuickAddProspect';

vi.setConfig({ testTimeout: 20_000 });

/** Answers travel through a real server: wait for them longer than the default second. */
const SLOW = { timeout: 5_000 };

const HERE = { latitude: 45.75, longitude: 4.85 };
const candidate = (n: number): CompanyCandidate => ({
  name: `Commerce ${n}`,
  siret: `1234567890001${n}`,
  address: `${n} RUE DE LA RÉPUBLIQUE 69002 LYON`,
  naf: '96.02A',
  siren: '123456789',
});

let service: FieldService;
beforeEach(async () => {
  service = await startFieldService();
});
afterEach(async () => {
  act(() => void toast.dismiss());
  await service.close();
});

function mount(services: QuickAddServices) {
  const client = createRpcClient({ origin: service.origin, getToken: () => 'jeton' });
  render(
    <RpcProvider client={client} queryClient={createQueryClient()}>
      <QuickAddProspect services={services} />
      <NoticeArea />
    </RpcProvider>,
  );
}

const located = async (): Promise<PositionResult> => ({ ok: true, position: HERE });
const refused = async (): Promise<PositionResult> => ({ ok: false, reason: 'denied' });

describe('QuickAddProspect', () => {
  it('offers the first five businesses around, and a pick fills the name and keeps the SIRET', async () => {
    const user = userEvent.setup();
    const asked: unknown[] = [];
    mount({
      locate: located,
      // The directory answers eight businesses.
      findNearby: (position) =>
        nearbyCandidates(position, async (search) => {
          asked.push(search);
          return Array.from({ length: 8 }, (_, n) => candidate(n + 1));
        }),
    });
    await user.click(screen.getByRole('button', { name: 'Ajouter un prospect' }));
    const sheet = screen.getByRole('dialog', { name: 'Nouveau prospect' });
    expect(await within(sheet).findByText('Commerces dans 100m :', {}, SLOW)).toBeInTheDocument();
    expect(asked).toEqual([{ position: HERE, radiusMeters: 100 }]);
    const buttons = within(sheet)
      .getAllByRole('button')
      .filter((button) => button.classList.contains('quick-add__candidate'));
    expect(buttons.map((button) => button.textContent)).toEqual([
      ...[1, 2, 3, 4, 5].map((n) => `Commerce ${n}${n} RUE DE LA RÉPUBLIQUE 69002 LYONSIRET 1234567890001${n}`),
      ' Saisir manuellement',
    ]);

    await user.click(buttons[1]);
    expect(within(sheet).getByPlaceholderText('Nom du commerce')).toHaveValue('Commerce 2');
    expect(within(sheet).getByRole('radio', { name: 'Tiède' })).toBeChecked();
    await user.click(within(sheet).getByRole('button', { name: 'Créer le prospect' }));
    expect(await screen.findByText('Commerce 2 ajouté !', {}, SLOW)).toBeInTheDocument();
    expect(service.callsTo('salons.create')).toEqual([
      { legalName: 'Commerce 2', siret: '12345678900012', contactEmail: expect.stringMatching(/^prospect\+\d+@/), source: 'd2d' },
    ]);
    expect(service.callsTo('crmActivities.logD2DVisit')).toEqual([{ salonId: service.nextId, subject: 'Création terrain D2D' }]);
    await waitFor(() => expect(screen.queryByRole('dialog', { name: 'Nouveau prospect' })).toBeNull(), SLOW);
  });

  it('goes to an empty form without a position, and never asks the directory', async () => {
    const user = userEvent.setup();
    const findNearby = vi.fn(async () => [candidate(1)]);
    mount({ locate: refused, findNearby });
    await user.click(screen.getByRole('button', { name: 'Ajouter un prospect' }));
    const sheet = screen.getByRole('dialog', { name: 'Nouveau prospect' });
    const name = await within(sheet).findByPlaceholderText('Nom du commerce', {}, SLOW);
    expect(name).toHaveValue('');
    expect(findNearby).not.toHaveBeenCalled();
    expect(within(sheet).getByRole('button', { name: 'Créer le prospect' })).toBeDisabled();
  });

  it('keeps the form filled after a failed creation, and a second submission creates again', async () => {
    const user = userEvent.setup();
    mount({ locate: located, findNearby: async () => [] });
    await user.click(screen.getByRole('button', { name: 'Ajouter un prospect' }));
    const sheet = screen.getByRole('dialog', { name: 'Nouveau prospect' });
    await user.type(await within(sheet).findByPlaceholderText('Nom du commerce', {}, SLOW), 'Chez Lou');
    await user.type(within(sheet).getByPlaceholderText('06 00 00 00 00'), '0612');
    await user.click(within(sheet).getByRole('radio', { name: 'Chaud' }));
    expect(within(sheet).getByRole('radio', { name: 'Chaud' })).toBeChecked();

    service.failing.set('crmActivities.logD2DVisit', 'Journal plein');
    await user.click(within(sheet).getByRole('button', { name: 'Créer le prospect' }));
    expect(await screen.findByText('Erreur lors de la création du prospect', {}, SLOW)).toBeInTheDocument();
    expect(within(sheet).getByPlaceholderText('Nom du commerce')).toHaveValue('Chez Lou');
    expect(within(sheet).getByRole('button', { name: 'Créer le prospect' })).toBeEnabled();

    service.failing.clear();
    await user.click(within(sheet).getByRole('button', { name: 'Créer le prospect' }));
    expect(await screen.findByText('Chez Lou ajouté !', {}, SLOW)).toBeInTheDocument();
    expect(service.callsTo('salons.create')).toHaveLength(2);
    expect(service.callsTo('salons.create')[1]).toMatchObject({ legalName: 'Chez Lou', contactPhone: '0612' });
  });

  it('starts afresh at each opening', async () => {
    const user = userEvent.setup();
    mount({ locate: refused });
    await user.click(screen.getByRole('button', { name: 'Ajouter un prospect' }));
    let sheet = screen.getByRole('dialog', { name: 'Nouveau prospect' });
    await user.type(await within(sheet).findByPlaceholderText('Nom du commerce', {}, SLOW), 'Brouillon');
    await user.click(within(sheet).getByRole('button', { name: 'Fermer' }));
    await waitFor(() => expect(screen.queryByRole('dialog', { name: 'Nouveau prospect' })).toBeNull(), SLOW);
    await user.click(screen.getByRole('button', { name: 'Ajouter un prospect' }));
    sheet = screen.getByRole('dialog', { name: 'Nouveau prospect' });
    expect(await within(sheet).findByPlaceholderText('Nom du commerce', {}, SLOW)).toHaveValue('');
  });
});
