// The interface's Japanese texts in Chromium when the only fonts are DejaVu (its font configuration
// names nothing else, whatever the machine has): both menus' placeholders and a card's text field
// holding a layer's Japanese text draw glyphs, read from screenshots (the program does the same with
// its window, its menus' lists and its questions: tests/app/interface_fonts.test.mjs).
import { mkdirSync, mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test, expect, openEditor } from './helpers.js';
import { MISSING, PREMIUM_PRODUCT, TEXTS, decodePng, enoughGlyphs, readGlyphs } from '../cases/interface_glyphs.mjs';

function dejavuOnly() {
  const root = mkdtempSync(join(tmpdir(), 'zanfora-fc-'));
  mkdirSync(join(root, 'cache'));
  const alias = (generic, family) => `<alias><family>${generic}</family><prefer><family>${family}</family></prefer></alias>`;
  writeFileSync(join(root, 'fonts.conf'), ['<?xml version="1.0"?>', '<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">',
    '<fontconfig>', '<dir>/usr/share/fonts/truetype/dejavu</dir>', `<cachedir>${join(root, 'cache')}</cachedir>`,
    alias('sans-serif', 'DejaVu Sans'), alias('serif', 'DejaVu Serif'), alias('monospace', 'DejaVu Sans Mono'),
    '</fontconfig>', ''].join('\n'));
  return join(root, 'fonts.conf');
}

test.use({
  launchOptions: { executablePath: '/usr/bin/chromium', env: { ...process.env, FONTCONFIG_FILE: dejavuOnly() } },
  viewport: { width: 1280, height: 800 },
});

// The element's text box, less its right inset (a menu's arrow, a field's resize handle), read
// until `holds` is true of the reading (a face's slice loads only once a text needs it) or 5 s
// have passed; the last reading.
async function readText(page, selector, rightInset, holds) {
  const deadline = Date.now() + 5000;
  for (;;) {
    const reading = await readOnce(page, selector, rightInset);
    if (holds(reading) || Date.now() > deadline) return reading;
    await page.waitForTimeout(100);
  }
}

async function readOnce(page, selector, rightInset) {
  const element = page.locator(selector);
  await element.scrollIntoViewIfNeeded();
  await page.evaluate(() => document.fonts.ready.then(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)))));
  const inset = await element.evaluate((e, right) => {
    const cs = getComputedStyle(e);
    const n = (name) => parseFloat(cs[name]);
    const r = e.getBoundingClientRect();
    return [n('borderLeftWidth') + n('paddingLeft') - 1, n('borderTopWidth') + 1,
      r.width - n('borderRightWidth') - n('paddingRight') - right, r.height - n('borderBottomWidth') - 1].map(Math.round);
  }, rightInset);
  return readGlyphs(decodePng(await element.screenshot()), inset);
}

test('Japanese interface texts are glyphs with only DejaVu fonts: both menus and a card\'s text field', async ({ page }) => {
  page.on('dialog', (dialog) => dialog.accept());
  await openEditor(page);
  // name -> [reading, the Japanese text it holds or null for the missing characters]
  const seen = {};
  const shows = (text) => (reading) => reading.glyphs >= enoughGlyphs(text);
  const none = (reading) => reading.glyphs === 0;
  const menus = [
    ['design presets menu', '#presetSelect', TEXTS.presetPlaceholder],
    ['size presets menu', '#sizePresetSelect', TEXTS.sizePlaceholder],
  ];
  for (const [name, selector, text] of menus) {
    const placeholder = page.locator(`${selector} option[value=""]`);
    // Chromium draws a closed menu's label with the faces it had at its first paint and does not
    // draw it again when the slice of the face its text needs arrives (measured: boxes for seconds,
    // glyphs once the label is set again); the program's engine does (tests/app). So the label is
    // set again here, once the page's faces are in.
    await page.evaluate(() => document.fonts.ready);
    await placeholder.evaluate((e, t) => { e.textContent = t; }, text);
    seen[name] = [await readText(page, selector, 0, shows(text)), text];
    await placeholder.evaluate((e, t) => { e.textContent = t; }, MISSING);
    seen[`${name}, missing characters`] = [await readText(page, selector, 0, none), null];
    await placeholder.evaluate((e, t) => { e.textContent = t; }, text);
  }
  await page.selectOption('#presetSelect', PREMIUM_PRODUCT);
  await page.evaluate((text) => {
    const field = [...document.querySelectorAll('#layerList .layer-text-input')].find((e) => e.value === text);
    field.id = 'probedField';
  }, TEXTS.layerText);
  seen['card text field'] = [await readText(page, '#probedField', 12, shows(TEXTS.layerText)), TEXTS.layerText];
  await page.locator('#probedField').evaluate((e, t) => { e.value = t; }, MISSING);
  seen['card text field, missing characters'] = [await readText(page, '#probedField', 12, none), null];

  const judged = Object.fromEntries(Object.entries(seen).map(([name, [reading, text]]) =>
    [name, text && reading.glyphs >= enoughGlyphs(text) ? 'enough' : reading.glyphs]));
  expect(judged, JSON.stringify(seen)).toEqual({
    'design presets menu': 'enough', 'design presets menu, missing characters': 0,
    'size presets menu': 'enough', 'size presets menu, missing characters': 0,
    'card text field': 'enough', 'card text field, missing characters': 0,
  });
});
