// Field mode alone, from the source tree, for its page test: signed in as the guest, talking to the
// service and the company directory at the loopback origins the test gives.
import { createRoot } from 'react-dom/client';
import { MemoryRouter, Route, Routes } from '../../ui/router';
import { AuthProvider } from '/account/auth/AuthProvider.tsx';
import { searchCompanies } from '/account/directory/companyDirectory.ts';
import { nearbyCandidates } from '/account/field/quickAdd.ts';
import { createRpcClient } from '/account/rpc/rpcClient.ts';
import { RpcProvider } from '/account/rpc/RpcProvider.tsx';
import { NoticeArea } from '/ui/NoticeArea.tsx';
import FieldModeApp from '/ui/views/FieldModeApp.tsx';
import '/ui/styles.css';

export function mount({ apiOrigin, directoryOrigin }) {
  const host = document.createElement('div');
  document.body.append(host);
  const client = createRpcClient({ origin: apiOrigin, getToken: () => 'jeton-terrain' });
  const quickAdd = { findNearby: (position) => nearbyCandidates(position, searchCompanies, { origin: directoryOrigin }) };
  createRoot(host).render(
    <MemoryRouter initialEntries={['/field']}>
      <AuthProvider config={{ authServiceUrl: '', authPublicKey: '' }} page={{ hostname: 'localhost', protocol: 'http:' }}>
        <RpcProvider client={client}>
          <Routes>
            <Route path="/field" element={<FieldModeApp serviceConfigured quickAdd={quickAdd} />} />
          </Routes>
          <NoticeArea theme="dark" />
        </RpcProvider>
      </AuthProvider>
    </MemoryRouter>,
  );
}
