// The project controls: size presets, the committed canvas fields, the background pair and the add
// controls.
import { test, expect, openEditor, historyLength } from './helpers.js';

const fieldValues = (page) => page.evaluate(() => ({
  width: document.getElementById('canvasWidth').value,
  height: document.getElementById('canvasHeight').value,
  picker: document.getElementById('bgColor').value,
  text: document.getElementById('bgColorText').value,
  canvas: [document.getElementById('thumbnailCanvas').width, document.getElementById('thumbnailCanvas').height],
}));

test('a size preset sets the fields, redraws, records once and returns to its placeholder', async ({ page }) => {
  await openEditor(page);
  await expect(page.locator('#sizePresetSelect option:not([value=""])')).toHaveCount(9);
  const before = await historyLength(page);
  await page.selectOption('#sizePresetSelect', '1920,1080');
  expect(await fieldValues(page)).toMatchObject({ width: '1920', height: '1080', canvas: [1920, 1080] });
  expect(await historyLength(page)).toBe(before + 1);
  await expect(page.locator('#sizePresetSelect')).toHaveValue('');
  await expect(page.locator('#sizePresetSelect option:checked')).toHaveText('-- サイズを選択 --');

  // The size the canvas already has is applied and recorded all the same.
  await page.selectOption('#sizePresetSelect', '1920,1080');
  expect(await historyLength(page)).toBe(before + 2);
  await page.click('#undoBtn');
  expect(await fieldValues(page)).toMatchObject({ width: '1920', height: '1080' });
});

test('width and grid fields act on commit, as typed', async ({ page }) => {
  await openEditor(page);
  const before = await historyLength(page);
  await page.fill('#canvasWidth', '50');
  expect((await fieldValues(page)).canvas[0]).toBe(1200); // not while typing
  await page.press('#canvasWidth', 'Enter');
  expect((await fieldValues(page)).canvas[0]).toBe(50);
  await page.fill('#gridDivX', '0');
  await page.press('#gridDivX', 'Enter');
  expect(await historyLength(page)).toBe(before + 2);
  expect(await page.evaluate(() => window.zanfora.state.historyStack.at(-1).gridDivX)).toBe('0');
});

test('the colour text takes "#" and six hex digits as typed, and nothing else', async ({ page }) => {
  await openEditor(page);
  const cases = [
    // typed, accepted
    ['#ff0000', true], ['#F00', false], ['ff0000', false], [' #ff0000', false], ['#ff0000 ', false],
    ['#gg0000', false], ['#ff00000', false], ['#00AAff', true],
  ];
  let picker = '#0f172a';
  for (const [typed, accepted] of cases) {
    const before = await historyLength(page);
    await page.fill('#bgColorText', typed);
    await page.press('#bgColorText', 'Enter');
    if (accepted) picker = typed.toLowerCase();
    expect(await fieldValues(page), typed).toMatchObject({ picker, text: typed });
    expect(await historyLength(page), typed).toBe(before + (accepted ? 1 : 0));
    expect(await page.evaluate(() => window.zanfora.state.historyStack.at(-1).bgColor)).toBe(picker);
    // A rejected entry is marked until a valid one: announced invalid, its frame in the error colour
    // (once the frame's colour transition has run).
    await expect.poll(() => colourMark(page), typed).toEqual(accepted
      ? { invalid: null, frame: FRAME_COLOUR } : { invalid: 'true', frame: ERROR_COLOUR });
  }
  // The background is the picker's colour: the preview's corner shows it.
  const corner = await page.evaluate(() =>
    [...document.getElementById('thumbnailCanvas').getContext('2d').getImageData(0, 0, 1, 1).data]);
  expect(corner).toEqual([0x00, 0xaa, 0xff, 255]);

  // Undo puts a valid colour back in the field, and with it the mark goes.
  await page.fill('#bgColorText', 'red');
  await page.press('#bgColorText', 'Enter');
  await expect.poll(() => colourMark(page)).toEqual({ invalid: 'true', frame: ERROR_COLOUR });
  await page.click('#undoBtn');
  await expect.poll(() => colourMark(page)).toEqual({ invalid: null, frame: FRAME_COLOUR });
});

// The page's error colour (red 500) and the frame's own (slate 300), in the light scheme.
const ERROR_COLOUR = 'rgb(239, 68, 68)';
const FRAME_COLOUR = 'rgb(203, 213, 225)';
const colourMark = (page) => page.evaluate(() => {
  const text = document.getElementById('bgColorText');
  return { invalid: text.getAttribute('aria-invalid'), frame: getComputedStyle(text.parentElement).borderTopColor };
});

test('the picker shows live in the text field and records only when closed', async ({ page }) => {
  await openEditor(page);
  const before = await historyLength(page);
  await page.evaluate(() => {
    const picker = document.getElementById('bgColor');
    for (const value of ['#112233', '#445566']) {
      picker.value = value;
      picker.dispatchEvent(new Event('input', { bubbles: true }));
    }
  });
  expect(await fieldValues(page)).toMatchObject({ picker: '#445566', text: '#445566' });
  expect(await historyLength(page)).toBe(before);
  await page.evaluate(() => document.getElementById('bgColor').dispatchEvent(new Event('change', { bubbles: true })));
  expect(await historyLength(page)).toBe(before + 1);
});

test('NEW and the add-shape menu add a selected layer and the menu returns to its placeholder', async ({ page }) => {
  await openEditor(page);
  await page.selectOption('#addShapeSelect', 'star');
  await expect(page.locator('#addShapeSelect')).toHaveValue('');
  await page.selectOption('#addShapeSelect', 'star');
  let state = await page.evaluate(() => window.zanfora.state);
  expect(state.shapes.map((s) => [s.id, s.type])).toEqual([[1, 'circle'], [2, 'star'], [3, 'star'], [4, 'star']]);
  expect([state.activeLayerType, state.activeLayerId]).toEqual(['shape', 4]);
  await expect(page.locator('#layerList > div.shadow-sm')).toHaveCount(0);
  await expect(page.locator('#shapeList > div.shadow-sm')).toHaveCount(1);
  await expect(page.locator('#shapeList > div').last()).toHaveClass(/shadow-sm/);

  await page.click('#addLayerBtn');
  state = await page.evaluate(() => window.zanfora.state);
  expect([state.activeLayerType, state.activeLayerId]).toEqual(['text', 3]);
  expect(state.layers.at(-1).text).toBe('NEW NODE ELEMENT');
  await expect(page.locator('#shapeList > div.shadow-sm')).toHaveCount(0);
  await expect(page.locator('#layerList > div').last()).toHaveClass(/shadow-sm/);
});

test('undo and redo restore the fields, never the file name, and share no record', async ({ page }) => {
  await openEditor(page);
  await expect(page.locator('#undoBtn')).toBeDisabled();
  await expect(page.locator('#redoBtn')).toBeDisabled();
  await page.fill('#bgColorText', '#00FF00');
  await page.press('#bgColorText', 'Enter');
  await page.fill('#fileName', 'kept');
  await page.press('#fileName', 'Enter');
  // A snapshot from an older record without grid texts comes back as "12".
  await page.evaluate(() => {
    const { state } = window.zanfora;
    delete state.historyStack[0].gridDivX;
    state.historyStack[0].gridDivY = '';
  });
  await page.fill('#gridDivX', '5');
  await page.press('#gridDivX', 'Enter');

  await page.click('#undoBtn');
  await page.click('#undoBtn');
  await expect(page.locator('#undoBtn')).toBeDisabled();
  await expect(page.locator('#redoBtn')).toBeEnabled();
  expect(await fieldValues(page)).toMatchObject({ picker: '#0f172a', text: '#0f172a' });
  await expect(page.locator('#gridDivX')).toHaveValue('12');
  await expect(page.locator('#gridDivY')).toHaveValue('12');
  await expect(page.locator('#fileName')).toHaveValue('kept');

  // An edit of the restored document does not reach the snapshot it came from.
  const shared = await page.evaluate(() => {
    const { state } = window.zanfora;
    state.layers[0].text = 'CHANGED';
    return state.historyStack.some((s) => s.layers.includes(state.layers[0]) || s.layers[0].text === 'CHANGED');
  });
  expect(shared).toBe(false);

  await page.click('#redoBtn');
  expect(await fieldValues(page)).toMatchObject({ picker: '#00ff00', text: '#00ff00' });
  // A new record after undo cuts the redo branch.
  await page.selectOption('#sizePresetSelect', '800,600');
  await expect(page.locator('#redoBtn')).toBeDisabled();
  expect(await page.evaluate(() => [window.zanfora.state.historyStack.length, window.zanfora.state.historyIndex])).toEqual([3, 2]);
});
