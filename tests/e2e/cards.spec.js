// The layer cards: labels by position, refused deletion, live typing against commit, kind fields,
// and values entering a card as values.
import { test, expect, openEditor, historyLength, canvasImage, compareCanvas } from './helpers.js';

const textCards = (page) => page.locator('#layerList > div');
const shapeCards = (page) => page.locator('#shapeList > div');
const labelOf = (card) => card.locator('.card-head span').first();

test('labels follow the position without zero-filling and relabel after a delete', async ({ page }) => {
  await openEditor(page);
  for (let i = 0; i < 8; i += 1) await page.click('#addLayerBtn'); // 2 + 8 = 10 text layers
  for (let i = 0; i < 8; i += 1) await page.selectOption('#addShapeSelect', 'circle');
  await expect(textCards(page)).toHaveCount(10);
  await expect(labelOf(textCards(page).nth(8))).toHaveText('TEXT_09');
  await expect(labelOf(textCards(page).nth(9))).toHaveText('TEXT_010');
  await expect(labelOf(shapeCards(page).nth(9))).toHaveText('_010');

  const secondId = await textCards(page).nth(1).getAttribute('data-id');
  await textCards(page).first().locator('.layer-delete-btn').click();
  await expect(textCards(page)).toHaveCount(9);
  await expect(textCards(page).first()).toHaveAttribute('data-id', secondId);
  await expect(labelOf(textCards(page).first())).toHaveText('TEXT_01');
  await expect(labelOf(textCards(page).nth(8))).toHaveText('TEXT_09');
});

test('the delete button of the only text layer does nothing and records nothing', async ({ page }) => {
  await openEditor(page);
  await textCards(page).nth(1).locator('.layer-delete-btn').click();
  await expect(textCards(page)).toHaveCount(1);
  const before = await historyLength(page);
  const layersBefore = await page.evaluate(() => JSON.stringify(window.zanfora.state.layers));
  await textCards(page).first().locator('.layer-delete-btn').click();
  await expect(textCards(page)).toHaveCount(1);
  expect(await historyLength(page)).toBe(before);
  expect(await page.evaluate(() => JSON.stringify(window.zanfora.state.layers))).toBe(layersBefore);
});

test('the eye and delete buttons do not select their layer', async ({ page }) => {
  await openEditor(page);
  await textCards(page).nth(1).locator('.layer-visibility-btn').click();
  let state = await page.evaluate(() => window.zanfora.state);
  expect([state.activeLayerType, state.activeLayerId]).toEqual(['text', 1]);
  expect(state.layers[1].visible).toBe(false);
  await expect(textCards(page).nth(1).locator('svg.feather-eye-off')).toHaveCount(1);

  await shapeCards(page).nth(1).locator('.shape-delete-btn').click();
  state = await page.evaluate(() => window.zanfora.state);
  expect([state.activeLayerType, state.activeLayerId]).toEqual(['text', 1]);
  expect(state.shapes.map((s) => s.id)).toEqual([1]);

  await shapeCards(page).first().locator('.card-head').click({ position: { x: 120, y: 5 } });
  state = await page.evaluate(() => window.zanfora.state);
  expect([state.activeLayerType, state.activeLayerId]).toEqual(['shape', 1]);
});

test('typing redraws at every letter and the commit records once', async ({ page }) => {
  await openEditor(page);
  const before = await historyLength(page);
  const field = textCards(page).first().locator('.layer-text-input');
  await field.fill('');
  await field.focus();
  for (const [i, letter] of [...'HELLO'].entries()) {
    const shown = await canvasImage(page);
    await page.keyboard.type(letter);
    expect(await page.evaluate(() => window.zanfora.state.layers[0].text)).toBe('HELLO'.slice(0, i + 1));
    // The preview changed with the letter and already is what a fresh composition gives.
    expect((await compareCanvas(page, shown)).differing, `${letter}: the preview changed`).toBeGreaterThan(0);
    const typed = await canvasImage(page);
    await page.evaluate(() => window.zanfora.drawThumbnail());
    expect((await compareCanvas(page, typed)).differing, `${letter}: the preview is current`).toBe(0);
  }
  expect(await historyLength(page)).toBe(before);
  await page.locator('#fileName').click(); // focus leaves the field: its change commits
  expect(await historyLength(page)).toBe(before + 1);
  const snapshot = await page.evaluate(() => window.zanfora.state.historyStack.at(-1).layers[0].text);
  expect(snapshot).toBe('HELLO');
});

test('an emptied size field draws at 20 and keeps the field empty', async ({ page }) => {
  await openEditor(page);
  const size = textCards(page).first().locator('.layer-size-input');
  for (const [typed, stored] of [['', 20], ['0', 20], ['-5', -5], ['48', 48]]) {
    await size.fill(typed);
    expect(await page.evaluate(() => window.zanfora.state.layers[0].fontSize)).toBe(stored);
    await expect(size).toHaveValue(typed);
  }
});

test('a kind change shows that kind\'s fields with their shown defaults, rebuilding only graphic cards', async ({ page }) => {
  await openEditor(page);
  const textCard = await textCards(page).first().elementHandle();
  const before = await historyLength(page);
  const card = () => shapeCards(page).first();
  await expect(card().locator('.shape-type-select option[value="rect"]')).toHaveText('RECT');

  await card().locator('.shape-type-select').selectOption('line');
  await expect(card()).toContainText('LEN:');
  await expect(card()).toContainText('DEG:');
  await expect(card()).toContainText('T:');
  await expect(card().locator('.shape-r-input')).toHaveValue('150');
  await expect(card().locator('.shape-a-input')).toHaveValue('0');
  await expect(card().locator('.shape-t-input')).toHaveValue('5');
  expect(await historyLength(page)).toBe(before + 1);
  expect(await textCard.evaluate((node) => node.isConnected)).toBe(true);
  const state = await page.evaluate(() => window.zanfora.state);
  expect(state.shapes[0].type).toBe('line');
  expect(state.shapes[0].angle).toBeUndefined();
  expect([state.activeLayerType, state.activeLayerId]).toEqual(['text', 1]);

  await card().locator('.shape-type-select').selectOption('sector');
  await expect(card()).toContainText('R:');
  await expect(card().locator('.shape-t-input')).toHaveCount(0);
  await card().locator('.shape-a-input').fill('');
  await card().locator('.shape-a-input').press('Enter');
  expect(await page.evaluate(() => window.zanfora.state.shapes[0].angle)).toBe(0);
});

test('markup in a layer text shows as characters and runs nothing', async ({ page }) => {
  const dialogs = [];
  page.on('dialog', (dialog) => { dialogs.push(dialog.message()); dialog.dismiss(); });
  await openEditor(page);
  const markup = '<img src=x onerror=alert(1)>\n<b>bold</b>';
  const field = textCards(page).first().locator('.layer-text-input');
  await field.fill(markup);
  await field.blur();
  // Undo and redo rebuild the card from the record.
  await page.click('#undoBtn');
  await page.click('#redoBtn');
  await expect(textCards(page).first().locator('.layer-text-input')).toHaveValue(markup);
  await expect(page.locator('#layerList img, #layerList b')).toHaveCount(0);
  expect(dialogs).toEqual([]);
});

test('the font menu has its two groups and shows Oswald for a family it does not offer', async ({ page }) => {
  await openEditor(page);
  const menu = textCards(page).first().locator('.layer-font-select');
  await expect(menu.locator('optgroup')).toHaveCount(2);
  expect(await menu.locator('optgroup').evaluateAll((groups) =>
    groups.map((g) => [g.label, [...g.children].map((o) => o.textContent)]))).toEqual([
    ['TECHNICAL / SANS', ['Oswald', 'Noto Sans JP', 'Montserrat', 'M PLUS 1p']],
    ['SERIF / CLASSIC', ['Playfair Display', 'Shippori Mincho', 'Noto Serif JP']],
  ]);
  await expect(textCards(page).nth(1).locator('.layer-font-select')).toHaveValue("'Noto Sans JP', sans-serif");

  await page.evaluate(() => {
    window.zanfora.state.layers[0].fontFamily = "'Comic Neue', cursive";
    window.zanfora.setActiveLayer('shape', 1); // rebuilds both lists
  });
  await expect(menu).toHaveValue("'Oswald', sans-serif");
  expect(await page.evaluate(() => window.zanfora.state.layers[0].fontFamily)).toBe("'Comic Neue', cursive");
  // ("shape", 1) highlights the graphic card only, though a text layer has id 1 too.
  await expect(page.locator('#layerList > div.shadow-sm')).toHaveCount(0);
  await expect(shapeCards(page).first()).toHaveClass(/shadow-sm/);
});

test('the selected card shows its kind\'s accent on the left edge in both themes', async ({ page }) => {
  const leftEdge = (card) => card.evaluate((node) => {
    const style = getComputedStyle(node);
    return { color: style.borderLeftColor, width: style.borderLeftWidth };
  });
  for (const colorScheme of ['light', 'dark']) {
    await page.emulateMedia({ colorScheme });
    await openEditor(page);
    expect(await leftEdge(textCards(page).first())).toEqual({ color: 'rgb(59, 130, 246)', width: '2px' });
    await labelOf(shapeCards(page).first()).click();
    expect(await leftEdge(shapeCards(page).first())).toEqual({ color: 'rgb(16, 185, 129)', width: '2px' });
    expect((await leftEdge(textCards(page).first())).width).toBe('1px');
  }
});
