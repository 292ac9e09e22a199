import { defineConfig } from 'vitest/config';
import react from '@vitejs/plugin-react';

export default defineConfig({
  plugins: [react()],
  // The desktop host serves the build from its own scheme; every address stays absolute from `/`.
  base: '/',
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    sourcemap: false,
  },
  server: { port: 1420, strictPort: true },
  test: {
    environment: 'jsdom',
    globals: true,
    setupFiles: ['./test/setup.ts'],
    include: ['{bridge,core,ui,account}/**/*.test.{ts,tsx}'],
    restoreMocks: true,
    // CI runs every suite on two shared cores: a test that types a few dozen characters takes seconds there. A
    // test that times out goes on typing into the next one, so its deadline must be far from a loaded run's.
    testTimeout: 30_000,
  },
});
