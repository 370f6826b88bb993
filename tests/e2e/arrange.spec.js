// Stacking order, centring and reordering cards by dragging them, in Chromium: the case table shared
// with the real program, a card drag and its undo, the order across a restart and in a project file,
// and centring measured on the drawn picture.
import { readFile } from 'node:fs/promises';
import { test, expect, openEditor } from './helpers.js';
import { ARRANGE_CASES, CENTRED_SHAPES, aloneOnBlack, arrangeSummary, inkBox, setFront } from '../cases/arrange.mjs';

async function runStep(page, step) {
  if (typeof step === 'string') await page.keyboard.press(step);
  else if (step.click) await page.click(`#${step.click}`);
  else if (step.select) await page.evaluate(([kind, id]) => window.zanfora.setActiveLayer(kind, id), step.select);
  else if (step.add) await page.selectOption('#addShapeSelect', step.add);
  // Keys act only outside fields: a button keeps the focus after its click.
  await page.evaluate(() => document.activeElement?.blur());
}

for (const c of ARRANGE_CASES) {
  test(`arrange: ${c.name}`, async ({ page }) => {
    await openEditor(page);
    if (c.front) await page.evaluate(setFront, c.front);
    await page.evaluate(([kind, id]) => window.zanfora.setActiveLayer(kind, id), c.select);
    for (const step of c.steps) await runStep(page, step);
    expect(await page.evaluate(arrangeSummary)).toEqual(c.expect);
  });
}

// Tall enough that both lists stand in the column without scrolling it.
test.use({ viewport: { width: 1280, height: 1000 } });

const cardHead = (page, list, position) => page.locator(`#${list} > div:nth-child(${position}) .card-head`);

// A real pointer drag of one card's head (pressed between its label and its buttons) to 10 px above
// or below the middle of another card, which must be in sight in its list.
async function dragCard(page, list, from, to, { below = false } = {}) {
  const head = await cardHead(page, list, from).boundingBox();
  const target = await page.locator(`#${list} > div:nth-child(${to})`).boundingBox();
  const view = await page.locator(`#${list}`).boundingBox();
  const [x, y0] = [head.x + head.width * 0.6, head.y + head.height / 2];
  const y = target.y + target.height / 2 + (below ? 10 : -10);
  expect(y > view.y + 16 && y < view.y + view.height - 16, 'the drop point in sight').toBe(true);
  await page.mouse.move(x, y0);
  await page.mouse.down();
  for (let i = 1; i <= 8; i += 1) await page.mouse.move(x, y0 + ((y - y0) * i) / 8);
  await page.mouse.up();
}

const order = (page) => page.evaluate(() => ({
  layers: window.zanfora.state.layers.map((l) => l.id), shapes: window.zanfora.state.shapes.map((s) => s.id),
  labels: [...document.querySelectorAll('#layerList .card-head')].map((h) => h.textContent.trim()),
  texts: [...document.querySelectorAll('#layerList .layer-text-input')].map((t) => t.value),
  history: window.zanfora.state.historyStack.length,
}));

test('dragging a card reorders its list: cards, picture, history, restart', async ({ page }) => {
  await openEditor(page);
  // Two more layers, without the scroll that brings a new card into sight.
  await page.evaluate(() => {
    const z = window.zanfora;
    for (const id of [3, 4]) z.state.layers.push({ ...z.state.layers[1], id, text: `LAYER ${id}` });
    z.renderLayerList();
    z.drawThumbnail();
    z.saveHistory();
  });
  expect((await order(page)).layers).toEqual([1, 2, 3, 4]);
  await dragCard(page, 'layerList', 2, 1);
  let seen = await order(page);
  expect(seen.layers).toEqual([2, 1, 3, 4]);
  // Labels count positions, so they stay in order while the texts move with their layers.
  expect(seen.labels).toEqual(['TEXT_01', 'TEXT_02', 'TEXT_03', 'TEXT_04']);
  expect(seen.texts[1]).toBe('INTEGRATED ENGINE');
  expect(seen.history).toBe(3);
  expect(await page.evaluate(() => [window.zanfora.state.activeLayerType, window.zanfora.state.activeLayerId])).toEqual(['text', 2]);

  // A press and release without a drag is a click: it selects, and nothing moves.
  await cardHead(page, 'layerList', 2).click();
  seen = await order(page);
  expect([seen.layers, seen.history]).toEqual([[2, 1, 3, 4], 3]);
  expect(await page.evaluate(() => window.zanfora.state.activeLayerId)).toBe(1);

  // Dropped where it stood: selected, not recorded.
  await dragCard(page, 'layerList', 1, 1, { below: true });
  expect((await order(page)).history).toBe(3);
  expect(await page.evaluate(() => window.zanfora.state.activeLayerId)).toBe(2);

  await page.click('#undoBtn');
  expect((await order(page)).layers).toEqual([1, 2, 3, 4]);
  await page.click('#redoBtn');
  expect((await order(page)).layers).toEqual([2, 1, 3, 4]);

  await page.reload();
  await page.evaluate(() => window.zanfora.started);
  expect((await order(page)).layers).toEqual([2, 1, 3, 4]);
});

test('dragging a graphic card to the top draws that layer under the others', async ({ page }) => {
  await openEditor(page);
  // The circle and the star overlap where the star is moved onto the circle.
  await page.evaluate(() => {
    const { state } = window.zanfora;
    Object.assign(state.shapes[1], { posX: -250, posY: 50, color: '#ff0000' });
    Object.assign(state.shapes[0], { color: '#0000ff' });
    window.zanfora.drawThumbnail();
  });
  const centre = () => page.evaluate(() => [...window.zanfora.el.thumbnailCanvas.getContext('2d').getImageData(350, 265, 1, 1).data]);
  const before = await centre();
  expect(before[0]).toBeGreaterThan(before[2]); // the star, later in the list, covers the circle
  await dragCard(page, 'shapeList', 2, 1);
  expect((await order(page)).shapes).toEqual([2, 1]);
  const after = await centre();
  expect(after[2]).toBeGreaterThan(after[0]);
  // A press on the kind menu or a head button is no drag.
  const menu = await page.locator('#shapeList > div:nth-child(1) .shape-type-select').boundingBox();
  await page.mouse.move(menu.x + 5, menu.y + 5);
  await page.mouse.down();
  await page.mouse.move(menu.x + 5, menu.y + 80, { steps: 5 });
  await page.mouse.up();
  expect((await order(page)).shapes).toEqual([2, 1]);
});

test('Escape during a card drag leaves the order as it was', async ({ page }) => {
  await openEditor(page);
  const head = await cardHead(page, 'layerList', 1).boundingBox();
  await page.mouse.move(head.x + 30, head.y + 5);
  await page.mouse.down();
  await page.mouse.move(head.x + 30, head.y + 200, { steps: 6 });
  await page.keyboard.press('Escape');
  await page.mouse.up();
  const seen = await order(page);
  expect([seen.layers, seen.history]).toEqual([[1, 2], 1]);
});

test('a project file keeps the order', async ({ page }) => {
  await openEditor(page);
  await page.keyboard.press('Control+]');
  const [download] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('Control+s')]);
  const text = await readFile(await download.path(), 'utf8');
  expect(JSON.parse(text).layers.map((l) => l.id)).toEqual([2, 1]);
  page.once('dialog', (dialog) => dialog.accept());
  await Promise.all([page.waitForEvent('load'), page.click('#resetBtn')]);
  await page.evaluate(() => window.zanfora.started);
  expect((await order(page)).layers).toEqual([1, 2]);
  page.once('dialog', (dialog) => dialog.accept());
  await page.evaluate((content) => window.zanfora.openProjectFile(new File([content], 'p.zanfora')), text);
  expect((await order(page)).layers).toEqual([2, 1]);
  await page.click('#undoBtn');
  expect((await order(page)).layers).toEqual([1, 2]);
});

for (const [name, shape] of CENTRED_SHAPES) {
  test(`centring ${name} puts its drawn box on the canvas centre`, async ({ page }) => {
    await openEditor(page);
    await page.evaluate(aloneOnBlack, shape);
    await page.click('#alignCentreX');
    await page.click('#alignCentreY');
    const box = await page.evaluate(inkBox);
    // Whole-pixel positions and the edge pixels' coverage leave at most a pixel either way.
    expect(Math.abs((box.minX + box.maxX) / 2 - box.width / 2)).toBeLessThanOrEqual(1);
    expect(Math.abs((box.minY + box.maxY) / 2 - box.height / 2)).toBeLessThanOrEqual(1);
  });
}

test('centring a text layer puts its box on the canvas centre, also on an odd canvas', async ({ page }) => {
  await openEditor(page);
  await page.evaluate(() => {
    const { state, el } = window.zanfora;
    el.canvasWidth.value = '1201';
    el.canvasHeight.value = '631';
    state.layers[1].visible = false;
    state.shapes = [];
    Object.assign(state.layers[0], { posX: -333, posY: 121 });
    window.zanfora.setActiveLayer('text', 1);
  });
  await page.keyboard.press('Alt+h');
  await page.keyboard.press('Alt+v');
  const bounds = await page.evaluate(() => window.zanfora.state.layers[0].bounds);
  expect((bounds.minX + bounds.maxX) / 2).toBe(600.5);
  expect((bounds.minY + bounds.maxY) / 2).toBe(315.5);
});

test('the shortcut list names the arrange keys', async ({ page }) => {
  await openEditor(page);
  await page.keyboard.press('F1');
  for (const key of ['Ctrl+]', 'Ctrl+[', 'Ctrl+Shift+]', 'Ctrl+Shift+[', 'Alt+H', 'Alt+V']) {
    await expect(page.locator('#shortcutHelp').getByText(key, { exact: true })).toBeVisible();
  }
});

test('the arrange bar is reached with Tab and works with Enter', async ({ page }) => {
  await openEditor(page);
  await page.evaluate(() => window.zanfora.setActiveLayer('shape', 1));
  await page.focus('#orderBackward');
  await page.keyboard.press('Shift+Tab');
  await page.keyboard.press('Tab');
  await page.keyboard.press('Tab');
  await expect(page.locator('#orderForward')).toBeFocused();
  await page.keyboard.press('Enter');
  expect((await order(page)).shapes).toEqual([2, 1]);
});
