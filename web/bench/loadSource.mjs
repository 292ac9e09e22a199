// Loads the player's TypeScript modules into Node through Vite, so benchmarks time the real code.
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { createServer } from 'vite';

const WEB_ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');

export async function withSourceModules(modulePaths, run) {
  const server = await createServer({
    configFile: false,
    root: WEB_ROOT,
    logLevel: 'error',
    appType: 'custom',
    optimizeDeps: { noDiscovery: true, include: [] },
    server: { middlewareMode: true, hmr: false, watch: null },
  });
  try {
    const modules = await Promise.all(modulePaths.map((p) => server.ssrLoadModule(p)));
    return await run(...modules);
  } finally {
    await server.close();
  }
}

/** Median and 99th percentile of a list of durations in milliseconds. */
export function summarise(samples) {
  const sorted = [...samples].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.ceil(q * sorted.length) - 1)];
  return { median: at(0.5), p99: at(0.99), n: sorted.length };
}

export function formatMs(value) {
  return value >= 1 ? `${value.toFixed(2)} ms` : `${(value * 1000).toFixed(1)} µs`;
}
