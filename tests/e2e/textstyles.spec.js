// The text styles on the preview's pixels in Chromium; the same cases run in the real program
// (tests/app/textstyles.test.mjs).
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { test, expect, openEditor } from './helpers.js';
import { measureStyles, measureArgs, checkStyles } from '../cases/textstyles.mjs';

test('outline ring, shadow offset and blur, and plate box measured on a letter', async ({ page }) => {
  await openEditor(page);
  const seen = await page.evaluate(measureStyles, measureArgs());
  checkStyles(seen, assert);
});

const STYLE_KEYS = ['strokeColor', 'strokeWidth', 'shadowColor', 'shadowOpacity', 'shadowBlur', 'shadowX', 'shadowY',
  'plateColor', 'plateOpacity', 'platePadding'];
// The first text layer's style fields, the preview, and the history length.
const looks = (page) => page.evaluate((keys) => {
  const { state, el } = window.zanfora;
  const layer = state.layers[0];
  return { style: Object.fromEntries(keys.filter((k) => Object.hasOwn(layer, k)).map((k) => [k, layer[k]])),
    preview: el.thumbnailCanvas.toDataURL('image/png'), history: state.historyStack.length };
}, STYLE_KEYS);
const card = (page, cls) => page.locator(`#layerList .layer-card >> nth=0 >> .${cls}`);

test('the STYLE row sets each style; undo, Ctrl+D, restart and project files keep them', async ({ page }) => {
  await openEditor(page);
  const plain = await looks(page);
  expect(plain.style).toEqual({});

  // The width reaches the preview while typed and is recorded on commit, as the size field.
  await card(page, 'layer-stroke-width').fill('5');
  const typed = await looks(page);
  expect(typed.preview).not.toBe(plain.preview);
  expect(typed.history).toBe(plain.history);
  await card(page, 'layer-stroke-width').press('Tab');
  const steps = [await looks(page)];
  expect(steps[0]).toMatchObject({ style: { strokeWidth: 5 }, history: plain.history + 1 });
  await card(page, 'layer-stroke-color').fill('#ff0000');
  steps.push(await looks(page));
  await card(page, 'layer-shadow-check').check();
  steps.push(await looks(page));
  await card(page, 'layer-plate-color').fill('#00ff00'); // a colour for a plate that is off switches it on
  steps.push(await looks(page));
  expect(steps.at(-1).style).toEqual({ strokeWidth: 5, strokeColor: '#ff0000', shadowColor: '#000000', shadowOpacity: 60,
    shadowBlur: 8, shadowX: 4, shadowY: 4, plateColor: '#00ff00', plateOpacity: 60, platePadding: 12 });
  expect(steps.map((s) => s.history)).toEqual([1, 2, 3, 4].map((n) => plain.history + n));
  await expect(card(page, 'layer-plate-check')).toBeChecked();
  const styled = steps.at(-1);

  // Each undo gives back the step before, pixels included; redo the way forward.
  await page.evaluate(() => document.activeElement?.blur());
  for (const expected of [...steps.slice(0, -1)].reverse()) {
    await page.keyboard.press('Control+z');
    expect(await looks(page)).toMatchObject({ style: expected.style, preview: expected.preview });
  }
  for (let i = 1; i < steps.length; i += 1) await page.keyboard.press('Control+y');
  expect(await looks(page)).toMatchObject({ style: styled.style, preview: styled.preview });

  // Ctrl+D: the copy carries every style.
  await page.evaluate(() => window.zanfora.setActiveLayer('text', 1));
  await page.keyboard.press('Control+d');
  const copy = await page.evaluate((keys) => {
    const layer = window.zanfora.state.layers.at(-1);
    return Object.fromEntries(keys.filter((k) => Object.hasOwn(layer, k)).map((k) => [k, layer[k]]));
  }, STYLE_KEYS);
  expect(copy).toEqual(styled.style);
  await page.keyboard.press('Control+z');

  // A restart, and a project file opened after a reset, give the same layer and the same pixels.
  await page.evaluate(() => window.zanfora.restart());
  expect(await looks(page)).toMatchObject({ style: styled.style, preview: styled.preview });
  const [download] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('Control+s')]);
  const text = await readFile(await download.path(), 'utf8');
  page.once('dialog', (dialog) => dialog.accept());
  await Promise.all([page.waitForEvent('load'), page.click('#resetBtn')]);
  await page.evaluate(() => window.zanfora.started);
  expect((await looks(page)).style).toEqual({});
  page.on('dialog', (dialog) => dialog.accept());
  await page.evaluate((content) => window.zanfora.openProjectFile(new File([content], 'styled.zanfora')), text);
  expect(await looks(page)).toMatchObject({ style: styled.style, preview: styled.preview });

  // Switched off, the styles leave nothing behind: the layer draws as it did before.
  await card(page, 'layer-shadow-check').uncheck();
  await card(page, 'layer-plate-check').uncheck();
  await card(page, 'layer-stroke-width').fill('0');
  await card(page, 'layer-stroke-width').press('Tab');
  expect(await looks(page)).toMatchObject({ style: { strokeWidth: 0, strokeColor: '#ff0000' }, preview: plain.preview });
});

test('style fields that are present but off draw exactly as a layer without them', async ({ page }) => {
  await openEditor(page);
  const draw = (fields) => page.evaluate((f) => {
    const { state, drawThumbnail, el } = window.zanfora;
    Object.assign(state.layers[0], f);
    drawThumbnail();
    return el.thumbnailCanvas.toDataURL('image/png');
  }, fields);
  const plain = await draw({});
  expect(await draw({ strokeColor: '#ff0000', strokeWidth: 0, shadowColor: '#ff0000', shadowOpacity: 0, shadowBlur: 9,
    shadowX: 5, plateColor: '#00ff00', plateOpacity: 0, platePadding: 20 })).toBe(plain);
});
