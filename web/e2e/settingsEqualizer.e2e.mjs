// The settings page's equaliser in Chromium: what its controls store is what the audio graph's filters
// then do to the sound, measured on an offline render (as the engine's own equaliser test does).
import { test } from '@playwright/test';
import assert from 'node:assert/strict';
import { startAudioHarness } from './support/audioHarness.mjs';

let harness;
test.beforeAll(async () => {
  harness = await startAudioHarness();
});
test.afterAll(async () => {
  await harness?.close();
});

/** The engine page with the settings' equaliser panel mounted inside a real audio-graph provider. */
async function openPanel() {
  const page = await harness.openPage();
  await page.evaluate(async () => {
    const { mountEqualizerPanel } = await import('/e2e/support/equalizerPanelPage.tsx');
    mountEqualizerPanel();
  });
  await page.getByRole('group', { name: 'Égaliseur 10 bandes' }).waitFor();
  return page;
}

async function storedLevel(page, frequency) {
  return page.evaluate(
    (f) => window.harness.equaliserLevel({ gains: JSON.parse(localStorage.getItem('calmeria:eq-bands')), frequency: f }),
    frequency,
  );
}

test('moving the 1 kHz band to +12 dB stores a gain that lifts a 1 kHz tone fourfold; the reset makes it flat', async () => {
  const page = await openPanel();
  const bare = await page.evaluate(() => window.harness.equaliserLevel({ gains: null, frequency: 1000 }));

  await page.getByLabel('1kHz: 0 dB').fill('12');
  await page.getByText('+12dB').waitFor();
  assert.equal(await page.getByLabel('Preset :').inputValue(), 'custom');
  const boosted = await storedLevel(page, 1000);
  const gain = boosted.rms / bare.rms;
  assert.ok(Math.abs(gain - 10 ** (12 / 20)) < 0.1, `+12 dB at 1 kHz gave ×${gain}`);

  await page.getByRole('button', { name: "Réinitialiser l'égaliseur (flat)" }).click();
  await page.getByLabel('1kHz: 0 dB').waitFor();
  const flat = await storedLevel(page, 1000);
  assert.ok(Math.abs(flat.rms / bare.rms - 1) < 0.01, `flat ratio ${flat.rms / bare.rms}`);
  await page.close();
});

test('the "Bar" preset lifts the bass and leaves the middle alone', async () => {
  const page = await openPanel();
  await page.getByLabel('Preset :').selectOption('bar');
  await page.getByLabel('32Hz: +5 dB').waitFor();
  const bareLow = await page.evaluate(() => window.harness.equaliserLevel({ gains: null, frequency: 45 }));
  const bareMid = await page.evaluate(() => window.harness.equaliserLevel({ gains: null, frequency: 700 }));
  const low = (await storedLevel(page, 45)).rms / bareLow.rms;
  const mid = (await storedLevel(page, 700)).rms / bareMid.rms;
  // 32 and 64 Hz both at +5 dB: a 45 Hz tone gains at least 5 dB; 500 Hz and 1 kHz are at 0 dB.
  assert.ok(20 * Math.log10(low) >= 5, `45 Hz gained ${(20 * Math.log10(low)).toFixed(2)} dB`);
  assert.ok(Math.abs(20 * Math.log10(mid)) < 1.5, `700 Hz gained ${(20 * Math.log10(mid)).toFixed(2)} dB`);
  await page.close();
});
