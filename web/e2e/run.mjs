// Runs every page test (e2e/*.e2e.mjs) one file after another in headless Chromium.
import { readdirSync } from 'node:fs';
import { spawnSync } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const dir = path.dirname(fileURLToPath(import.meta.url));
const only = process.argv.slice(2);
const files = readdirSync(dir)
  .filter((name) => name.endsWith('.e2e.mjs'))
  .filter((name) => only.length === 0 || only.some((part) => name.includes(part)))
  .sort();
let failed = 0;
for (const name of files) {
  console.log(`--- ${name}`);
  const result = spawnSync(process.execPath, ['--test', '--test-reporter=spec', path.join(dir, name)], {
    stdio: 'inherit',
  });
  if (result.status !== 0) failed++;
}
console.log(`${files.length - failed} of ${files.length} page test files passed`);
process.exit(failed ? 1 : 0);
