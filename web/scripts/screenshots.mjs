// Screenshots of the built application (web/dist) in headless Chromium, for looking at the layout:
// node scripts/screenshots.mjs '[["name", "/path", width, height, "optional setup script"]]' → /tmp/shot-name.png
// Pages are shown as a returning shop sees them; CALMERIA_FIRST_START=1 shows the first-run guidance instead.
import { chromium } from 'playwright-core';
import { preview } from 'vite';
import { asReturningShop } from '../e2e/returningShop.mjs';
const server = await preview({ root: new URL('..', import.meta.url).pathname, logLevel: 'warn', preview: { host: '127.0.0.1', port: 0 } });
const base = `http://127.0.0.1:${server.httpServer.address().port}`;
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--headless', '--no-sandbox', '--disable-gpu'] });
const shots = JSON.parse(process.argv[2]);
for (const [name, path, w, h, setup] of shots) {
  const ctx = await browser.newContext({ viewport: { width: w, height: h }, locale: 'fr-FR' });
  if (process.env.CALMERIA_FIRST_START !== '1') await asReturningShop(ctx);
  const page = await ctx.newPage();
  page.on('console', (m) => m.type() === 'error' && console.log(name, 'console:', m.text()));
  await page.goto(base + '/');
  if (setup) await page.evaluate(setup);
  await page.goto(base + path);
  await page.waitForTimeout(700);
  await page.screenshot({ path: `/tmp/shot-${name}.png` });
  await ctx.close();
}
await browser.close();
await server.close();
