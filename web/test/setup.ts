import '@testing-library/jest-dom/vitest';
import { afterEach, vi } from 'vitest';
import { cleanup } from '@testing-library/react';

afterEach(() => {
  cleanup();
  // Spies on storage itself must go before the storage is cleared.
  vi.restoreAllMocks();
  localStorage.clear();
  sessionStorage.clear();
});
