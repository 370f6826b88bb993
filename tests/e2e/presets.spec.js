// The design-preset menu: its entries, applying with OK, cancelling, undo, applying afresh after
// edits, and "13: Data Science".
import { test, expect, openEditor, historyLength } from './helpers.js';

const QUESTION = 'プリセットを適用しますか？現在の編集内容は上書きされます。';
const KEY = 'zanforaState';

const snapshotOf = (page) => page.evaluate(() => {
  const { state, readFields } = window.zanfora;
  return JSON.parse(JSON.stringify({
    layers: state.layers, shapes: state.shapes, activeLayerType: state.activeLayerType,
    activeLayerId: state.activeLayerId, fields: { ...readFields(), bgColorText: document.getElementById('bgColorText').value },
  }));
});

// Chooses the menu entry `value` and answers the question; returns the question asked.
async function choose(page, value, accept) {
  const asked = [];
  page.once('dialog', (dialog) => {
    asked.push(dialog.message());
    return accept ? dialog.accept() : dialog.dismiss();
  });
  await page.selectOption('#presetSelect', value);
  return asked;
}

test('the menu lists a placeholder and the 24 presets by number and name', async ({ page }) => {
  await openEditor(page);
  const entries = await page.locator('#presetSelect option').evaluateAll((options) =>
    options.map((o) => [o.value, o.textContent, o.disabled]));
  expect(entries).toHaveLength(25);
  expect(entries[0]).toEqual(['', '-- プリセットを選択 --', true]);
  expect(entries[1]).toEqual(['0', '01: Modern Corporate', false]);
  expect(entries[5]).toEqual(['4', '05: Elegant Architecture', false]);
  expect(entries[24]).toEqual(['23', '24: Art Exhibition', false]);
  expect(entries.slice(1).map(([value]) => value)).toEqual(Array.from({ length: 24 }, (_, i) => String(i)));
  await expect(page.locator('#presetSelect')).toHaveValue('');
});

test('applying is one record, keeps the file name, and one undo brings everything back', async ({ page }) => {
  await openEditor(page);
  // Selected before a recorded change, so that the snapshot before the preset holds it.
  await page.locator('#shapeList > div').first().locator('.card-head').click({ position: { x: 120, y: 5 } });
  await page.fill('#canvasWidth', '1080');
  await page.locator('#canvasWidth').dispatchEvent('change');
  await page.fill('#fileName', 'mine');
  await page.locator('#fileName').dispatchEvent('change');
  const before = await snapshotOf(page);
  const count = await historyLength(page);

  expect(await choose(page, '4', true)).toEqual([QUESTION]);
  const applied = await snapshotOf(page);
  expect(applied.layers.map((l) => l.text)).toEqual(['STRUCTURE', 'DESIGN']);
  expect(applied.shapes.map((s) => s.type)).toEqual(['rect', 'rect', 'line']);
  expect([applied.activeLayerType, applied.activeLayerId]).toEqual(['text', 1]);
  expect(applied.fields).toEqual({
    canvasWidth: '1200', canvasHeight: '630', bgColor: '#f8fafc', bgColorText: '#f8fafc',
    gridDivX: '12', gridDivY: '12', fileName: 'mine',
  });
  expect(await historyLength(page)).toBe(count + 1);
  await expect(page.locator('#presetSelect')).toHaveValue('4');
  await expect(page.locator('#layerList > div')).toHaveCount(2);
  await expect(page.locator('#shapeList > div')).toHaveCount(3);
  const record = JSON.parse(await page.evaluate((key) => localStorage.getItem(key), KEY));
  expect(record.layers[1].text).toBe('DESIGN');
  expect(record.layers[0].bounds).toBeDefined(); // drawn before recording

  await page.click('#undoBtn');
  const undone = await snapshotOf(page);
  for (const layer of undone.layers) delete layer.bounds;
  for (const layer of before.layers) delete layer.bounds;
  expect(undone).toEqual(before);
  await expect(page.locator('#presetSelect')).toHaveValue('4'); // the menu is not part of the document
});

test('cancelling leaves everything as it was and the menu back at the placeholder', async ({ page }) => {
  await openEditor(page);
  const before = await snapshotOf(page);
  const record = await page.evaluate((key) => localStorage.getItem(key), KEY);
  const count = await historyLength(page);

  expect(await choose(page, '2', false)).toEqual([QUESTION]);
  await expect(page.locator('#presetSelect')).toHaveValue('');
  expect(await snapshotOf(page)).toEqual(before);
  expect(await historyLength(page)).toBe(count);
  expect(await page.evaluate((key) => localStorage.getItem(key), KEY)).toBe(record);
});

test('applying a preset again after editing it gives the catalogue values again', async ({ page }) => {
  // The catalogue takes the year from the page's clock: fixed here, so no machine's clock or time
  // zone (nor a run over the turn of a year) changes what is expected.
  await page.clock.setFixedTime(new Date('2031-06-15T12:00:00Z'));
  await openEditor(page);
  await choose(page, '0', true);
  const field = page.locator('#layerList > div').first().locator('.layer-text-input');
  await field.fill('EDITED');
  await field.dispatchEvent('change');
  await page.locator('#shapeList > div').first().locator('.card-head').click({ position: { x: 120, y: 5 } });
  expect((await snapshotOf(page)).layers[0].text).toBe('EDITED');

  await choose(page, '1', false); // another entry first: the same one again is no change
  await choose(page, '0', true);
  const again = await snapshotOf(page);
  expect(again.layers.map((l) => l.text)).toEqual([
    'NEXT GEN', 'CORPORATE SOLUTIONS', 'Strategy & Innovation 2031',
  ]);
  expect([again.activeLayerType, again.activeLayerId]).toEqual(['text', 1]);
  expect(again.shapes[1]).toEqual({
    id: 2, type: 'line', radius: 400, color: '#e2e8f0', posX: -200, posY: -100, visible: true,
    isFront: false, angle: -15, thick: 2,
  });
});

test('"13: Data Science": text 1 selected, 1200 x 630 at 20 divisions, six graphic layers, five in front', async ({ page }) => {
  await openEditor(page);
  await page.fill('#canvasHeight', '1920');
  await page.locator('#canvasHeight').dispatchEvent('change');
  await choose(page, '12', true);
  const applied = await snapshotOf(page);
  expect([applied.activeLayerType, applied.activeLayerId]).toEqual(['text', 1]);
  expect(applied.fields).toMatchObject({ canvasWidth: '1200', canvasHeight: '630', gridDivX: '20', gridDivY: '20' });
  expect(applied.shapes).toHaveLength(6);
  expect(applied.shapes.filter((s) => s.isFront)).toHaveLength(5);
  await expect(page.locator('#shapeList > div')).toHaveCount(6);
  const canvas = await page.evaluate(() => [window.zanfora.el.thumbnailCanvas.width, window.zanfora.el.thumbnailCanvas.height]);
  expect(canvas).toEqual([1200, 630]);
});
