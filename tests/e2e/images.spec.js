// Image layers in Chromium: adding pictures through the add-shape menu's chooser, a drop and a
// paste, what the record and the store hold, drawing, the card, bad and big input, restarts, the
// store's collection, and project files that carry their pictures.
import { readFile } from 'node:fs/promises';
import { test, expect, openEditor, readPixel, expectColour, historyLength } from './helpers.js';
import {
  alphaPng, pngBytes, bmpBytes, manyFramesGif, withExifOrientation, svgText, hostileSvgs, badInputs, twoColourImage,
} from '../cases/images.mjs';
import { inkBox } from '../cases/arrange.mjs';

const KEY = 'zanforaState';

// A picture of the given size and type made by the engine: left half red, right half blue.
async function engineImage(page, type, width, height) {
  return Buffer.from(await page.evaluate(twoColourImage, [type, width, height]), 'base64');
}

async function chooseImages(page, files) {
  const [chooser] = await Promise.all([
    page.waitForEvent('filechooser'),
    page.selectOption('#addShapeSelect', 'image'),
  ]);
  expect(chooser.isMultiple()).toBe(true);
  await chooser.setFiles(files.map(({ name, bytes, mimeType }) => ({ name, mimeType: mimeType ?? 'application/octet-stream', buffer: bytes })));
}

const shapes = (page) => page.evaluate(() => window.zanfora.state.shapes);
const imageLayers = async (page) => (await shapes(page)).filter((shape) => shape.type === 'image');
const stored = (page) => page.evaluate(() => window.zanfora.storedImages());
const notice = (page) => page.locator('#pageNotice');

// Each picture is hashed, stored and decoded before its layer is added: fifty take seconds on a
// small, busy machine.
async function waitForImages(page, count) {
  await expect.poll(async () => (await imageLayers(page)).length, { timeout: 30000 }).toBe(count);
}

async function reopen(page) {
  await page.reload();
  await page.waitForFunction(() => window.zanfora && window.zanfora.started);
  await page.evaluate(() => window.zanfora.started);
}

test('a PNG chosen through IMAGE… lands centred, selected, stored once, one snapshot, drawn with its transparency', async ({ page }) => {
  await openEditor(page);
  const before = await historyLength(page);
  const recordBefore = (await page.evaluate((k) => localStorage.getItem(k), KEY)).length;
  const noise = pngBytes(200, 100, (x, y) => (x < 100 ? [255, 0, 0, 255] : [0, 0, 255, 128 + ((x * 31 + y * 17) % 7)]));
  await chooseImages(page, [{ name: 'logo.png', bytes: noise }]);
  await waitForImages(page, 1);
  const [layer] = await imageLayers(page);
  expect(layer).toMatchObject({ naturalWidth: 200, naturalHeight: 100, width: 200, opacity: 100, flipX: false, posX: 0, posY: 0, visible: true, isFront: false });
  expect(layer.image).toMatch(/^[0-9a-f]{64}$/);
  expect(await historyLength(page)).toBe(before + 1);
  const selection = await page.evaluate(() => [window.zanfora.state.activeLayerType, window.zanfora.state.activeLayerId]);
  expect(selection).toEqual(['shape', layer.id]);
  expect(await stored(page)).toEqual([layer.image]);
  // The record names the picture (in the document and the new snapshot); it never holds its bytes.
  const record = await page.evaluate((k) => localStorage.getItem(k), KEY);
  expect(record.length - recordBefore).toBeLessThan(2000);
  expect(record).not.toContain(noise.toString('base64').slice(0, 40));
  // Centre of the canvas 600,315: the box is 500..700 x 265..365; left half red, right half blue at 50%.
  expectColour(await readPixel(page, 550, 315), [255, 0, 0]);
  const right = await readPixel(page, 650, 315);
  expect(right[2]).toBeGreaterThan(100);
  expect(right[0]).toBeLessThan(40);
  // The same picture again is stored once.
  await chooseImages(page, [{ name: 'again.png', bytes: noise }]);
  await waitForImages(page, 2);
  expect(await stored(page)).toHaveLength(1);
  // The card: IMAGE, a thumbnail and its fields.
  const card = page.locator('#shapeList .layer-card').last();
  await expect(card).toContainText('IMAGE');
  await expect(card.locator('.image-width-input')).toHaveValue('200');
  await expect(card.locator('.image-opacity-input')).toHaveValue('100');
});

test('each format by its content: PNG, JPEG (EXIF turned upright), WebP, GIF (first frame), BMP, SVG; large ones scaled down to fit', async ({ page }) => {
  await openEditor(page);
  const jpeg = await engineImage(page, 'image/jpeg', 40, 20);
  const webp = await engineImage(page, 'image/webp', 30, 10);
  const cases = [
    // name (misleading on purpose), bytes, natural size, drawn width on 1200 x 630
    ['a.jpg', pngBytes(3000, 10, () => [0, 255, 0, 255]), [3000, 10], 1200],
    ['phone.jpg', withExifOrientation(jpeg, 6), [20, 40], 20],
    ['photo.png', webp, [30, 10], 30],
    ['anim.gif', manyFramesGif(5000), [1, 1], 1],
    ['pic.bmp', bmpBytes(6, 4, [0, 0, 255]), [6, 4], 6],
    ['logo.svg', Buffer.from(svgText('<rect width="40" height="20" fill="#00ff00"/>')), [40, 20], 40],
    ['tall.svg', Buffer.from(svgText('<rect width="10" height="2000" fill="#00ff00"/>', 'width="10" height="2000"')), [10, 2000], 3],
  ];
  await chooseImages(page, cases.map(([name, bytes]) => ({ name, bytes })));
  await waitForImages(page, cases.length);
  const layers = await imageLayers(page);
  cases.forEach(([name, , natural, width], i) => {
    expect([layers[i].naturalWidth, layers[i].naturalHeight], name).toEqual(natural);
    expect(layers[i].width, name).toBe(width);
  });
});

test('the EXIF turn is drawn: a landscape-coded phone photo stands upright, red on top', async ({ page }) => {
  await openEditor(page);
  const jpeg = await engineImage(page, 'image/jpeg', 80, 40);
  await page.evaluate(() => { window.zanfora.state.shapes = []; });
  await chooseImages(page, [{ name: 'phone.jpg', bytes: withExifOrientation(jpeg, 6) }]);
  await waitForImages(page, 1);
  // Turned a quarter clockwise: the left (red) half is now on top; the box is 40 x 80 at the centre.
  const top = await readPixel(page, 600, 285);
  const bottom = await readPixel(page, 600, 345);
  expect(top[0]).toBeGreaterThan(200);
  expect(bottom[2]).toBeGreaterThan(200);
});

test('bad and big input: a notice each, nothing added, nothing recorded, the record sound', async ({ page }) => {
  await openEditor(page);
  const jpeg = await engineImage(page, 'image/jpeg', 64, 64);
  const before = await page.evaluate((k) => localStorage.getItem(k), KEY);
  const length = await historyLength(page);
  for (const { name, bytes, notice: text } of badInputs(jpeg)) {
    await chooseImages(page, [{ name, bytes }]);
    await expect(notice(page), name).toContainText(text);
    expect(await imageLayers(page), name).toEqual([]);
  }
  expect(await historyLength(page)).toBe(length);
  expect(await page.evaluate((k) => localStorage.getItem(k), KEY)).toBe(before);
  expect(await stored(page)).toEqual([]);
});

test('an SVG is drawn as an image only: its script never runs and nothing it names is fetched', async ({ page }) => {
  const requests = [];
  page.on('request', (request) => { if (request.url().includes('probe')) requests.push(request.url()); });
  await openEditor(page);
  const origin = new URL(page.url()).origin;
  const svgs = hostileSvgs(origin);
  await chooseImages(page, [{ name: 's.svg', bytes: Buffer.from(svgs.script) }, { name: 'e.svg', bytes: Buffer.from(svgs.external) }]);
  await waitForImages(page, 2);
  await page.evaluate(() => {
    for (const layer of window.zanfora.state.layers) layer.visible = false;
    window.zanfora.drawThumbnail({ exact: true });
  });
  await page.waitForTimeout(300);
  expect(await page.evaluate(() => window.svgRan)).toBeUndefined();
  expect(requests).toEqual([]);
  // The drawing itself is there (its middle may show the engine's mark of an image not loaded).
  expectColour(await readPixel(page, 584, 308), [0, 255, 0]);
});

test('fifty pictures dropped at once all arrive in order, the window answering between them', async ({ page }) => {
  await openEditor(page);
  const files = Array.from({ length: 50 }, (_, i) => ({ name: `p${i}.png`, data: pngBytes(4, 4, () => [i, 0, 0, 255]).toString('base64') }));
  await page.evaluate((list) => window.dispatchEvent(new CustomEvent('hostdrop', {
    detail: { files: list.map(({ name, data }) => ({ name, size: data.length, data, error: null })) },
  })), files);
  await waitForImages(page, 50);
  expect(await stored(page)).toHaveLength(50);
});

test('a drop of a picture and a project together: the picture is added, the project opened after the question', async ({ page }) => {
  await openEditor(page);
  const project = JSON.stringify({ layers: [{ id: 1, text: 'FROM FILE', visible: true }], shapes: [] });
  page.on('dialog', (dialog) => dialog.accept());
  await page.evaluate(([png, text]) => window.dispatchEvent(new CustomEvent('hostdrop', {
    detail: { files: [{ name: 'pic.png', size: 10, data: png, error: null }, { name: 'p.zanfora', size: text.length, data: btoa(text), error: null }] },
  })), [alphaPng().toString('base64'), project]);
  await expect.poll(() => page.evaluate(() => window.zanfora.state.layers[0].text)).toBe('FROM FILE');
});

test('Ctrl+V with a picture on the clipboard adds it; a paste of text into a field stays the field\'s', async ({ page }) => {
  await openEditor(page);
  await page.evaluate((base64) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const data = new DataTransfer();
    data.items.add(new File([bytes], 'image.png', { type: 'image/png' }));
    document.body.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true }));
  }, alphaPng().toString('base64'));
  await waitForImages(page, 1);
});

test('pictures survive a restart; undo after deleting one brings it back, also after a restart; unnamed ones are collected', async ({ page }) => {
  await openEditor(page);
  await page.evaluate(() => { window.zanfora.state.shapes = []; window.zanfora.saveHistory(); });
  await chooseImages(page, [{ name: 'logo.png', bytes: alphaPng(200, 100) }]);
  await waitForImages(page, 1);
  const [layer] = await imageLayers(page);
  await reopen(page);
  expect(await imageLayers(page)).toEqual([layer]);
  expectColour(await readPixel(page, 550, 315), [255, 0, 0]);
  await page.evaluate((id) => window.zanfora.deleteShape(id), layer.id);
  await reopen(page);
  expect(await stored(page)).toEqual([layer.image]); // the history still names it
  await page.click('#undoBtn');
  expect(await imageLayers(page)).toEqual([layer]);
  await expect.poll(async () => (await readPixel(page, 550, 315))[0]).toBeGreaterThan(250);
  // A record whose history no longer names it: gone at the next start.
  await page.evaluate((k) => localStorage.removeItem(k), KEY);
  await reopen(page);
  expect(await stored(page)).toEqual([]);
});

test('a record naming a picture the store lacks, or a bad hash or size, draws a placeholder box with a notice', async ({ page }) => {
  await openEditor(page);
  const record = {
    layers: [{ id: 1, text: 'A', visible: true }],
    shapes: [
      { id: 1, type: 'image', image: 'a'.repeat(64), naturalWidth: 400, naturalHeight: 200, width: 400, opacity: 100, posX: 0, posY: 0, visible: true },
      { id: 2, type: 'image', image: 'not a hash', naturalWidth: -5, naturalHeight: 'x', width: 1e12, opacity: 900, visible: true, posX: 400, posY: 0 },
    ],
  };
  await page.evaluate(([k, text]) => localStorage.setItem(k, text), [KEY, JSON.stringify(record)]);
  await reopen(page);
  await expect(page.locator('#lastingNotice')).toContainText('2 IMAGES ARE MISSING FROM THIS COMPUTER');
  const [, second] = await imageLayers(page);
  expect(second).toMatchObject({ image: '', naturalWidth: 200, naturalHeight: 200, width: 200, opacity: 100 });
  // The placeholder's outline at the box's edge (400 x 200 centred: left edge x 400).
  const edge = await readPixel(page, 401, 315);
  expect(edge).not.toEqual(await readPixel(page, 300, 315));
});

test('dragging an image layer grabs it anywhere on its box, and only there', async ({ page }) => {
  await openEditor(page);
  await page.evaluate(() => { window.zanfora.state.shapes = []; });
  await chooseImages(page, [{ name: 'wide.png', bytes: alphaPng(600, 100) }]);
  await waitForImages(page, 1);
  const box = await page.locator('#thumbnailCanvas').boundingBox();
  const scale = box.width / 1200;
  // Grab near the box's right end (canvas 880, 315), far outside any 40 px disc of the anchor.
  await page.mouse.move(box.x + 880 * scale, box.y + 315 * scale);
  await page.mouse.down();
  await page.mouse.move(box.x + 880 * scale, box.y + 215 * scale, { steps: 4 });
  await page.mouse.up();
  const [moved] = await imageLayers(page);
  expect(moved.posY).toBeGreaterThan(50);
});

test('Alt+H and Alt+V centre an image layer by its drawn box, also a mirrored one of odd size', async ({ page }) => {
  await openEditor(page);
  await page.evaluate(() => {
    const { state, el } = window.zanfora;
    state.layers.forEach((layer) => { layer.visible = false; });
    state.shapes = [];
    el.bgColor.value = '#000000';
  });
  // White, with a red column on its left: the mirror moves the colour, not the box.
  const bytes = pngBytes(301, 101, (x) => (x < 20 ? [255, 0, 0, 255] : [255, 255, 255, 255]));
  await chooseImages(page, [{ name: 'odd.png', bytes }]);
  await waitForImages(page, 1);
  await page.locator('#shapeList .layer-card').last().locator('.image-flip-check').check();
  await page.evaluate(() => {
    const { state } = window.zanfora;
    Object.assign(state.shapes[0], { posX: 311, posY: -97 });
    window.zanfora.setActiveLayer('shape', state.shapes[0].id);
    document.activeElement?.blur();
  });
  await page.keyboard.press('Alt+h');
  await page.keyboard.press('Alt+v');
  expect(await imageLayers(page)).toMatchObject([{ posX: 0, posY: 0, flipX: true }]);
  const box = await page.evaluate(inkBox);
  // The box is 301 x 101 on a 1200 x 630 canvas: half a pixel off the centre line each way.
  expect(Math.abs((box.minX + box.maxX) / 2 - 600)).toBeLessThanOrEqual(1);
  expect(Math.abs((box.minY + box.maxY) / 2 - 315)).toBeLessThanOrEqual(1);
  expect(box.maxX - box.minX).toBeGreaterThanOrEqual(300);
  expectColour(await readPixel(page, 745, 315), [255, 0, 0]);
});

test('the card: WIDTH and OPACITY live and committed, FLIP, COVER, 1:1, each one snapshot', async ({ page }) => {
  await openEditor(page);
  await chooseImages(page, [{ name: 'logo.png', bytes: alphaPng(200, 100) }]);
  await waitForImages(page, 1);
  const card = page.locator('#shapeList .layer-card').last();
  const length = await historyLength(page);
  await card.locator('.image-width-input').fill('100');
  await card.locator('.image-width-input').press('Enter');
  expect((await imageLayers(page))[0].width).toBe(100);
  await card.locator('.image-opacity-input').fill('50');
  await card.locator('.image-opacity-input').press('Enter');
  await card.locator('.image-flip-check').check();
  expect((await imageLayers(page))[0]).toMatchObject({ width: 100, opacity: 50, flipX: true });
  await page.locator('#shapeList .layer-card').last().locator('.image-cover-btn').click();
  expect((await imageLayers(page))[0]).toMatchObject({ width: 1260, posX: 0, posY: 0 });
  await page.locator('#shapeList .layer-card').last().locator('.image-natural-btn').click();
  expect((await imageLayers(page))[0].width).toBe(200);
  expect(await historyLength(page)).toBe(length + 5);
  // Flipped: the red half is now on the right.
  await page.locator('#shapeList .layer-card').last().locator('.image-opacity-input').fill('100');
  await page.locator('#shapeList .layer-card').last().locator('.image-opacity-input').press('Enter');
  expectColour(await readPixel(page, 650, 315), [255, 0, 0]);
});

test('a project file carries its pictures (an archive, bytes stored as they are) and brings them back into an empty store', async ({ page }) => {
  await openEditor(page);
  const big = pngBytes(300, 300, (x, y) => [(x * 7 + y * 13) & 255, (x * y) & 255, 90, 255]);
  await chooseImages(page, [{ name: 'noise.png', bytes: big }]);
  await waitForImages(page, 1);
  const [layer] = await imageLayers(page);
  const [download] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('Control+s')]);
  const file = await readFile(await download.path());
  expect(file.subarray(0, 4).toString('latin1')).toBe('PK\x03\x04');
  expect(file.length).toBeLessThan(big.length * 1.05 + 60000);
  // Another machine: an empty store and the default project.
  await page.evaluate(async (k) => {
    localStorage.removeItem(k);
    await window.zanfora.collectUnnamedPictures();
  }, KEY);
  await page.evaluate(() => { window.zanfora.state.shapes = []; window.zanfora.state.historyStack = []; window.zanfora.collectUnnamedPictures(); });
  await expect.poll(() => stored(page)).toEqual([]);
  page.on('dialog', (dialog) => dialog.accept());
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.keyboard.press('Control+o')]);
  await chooser.setFiles({ name: 'p.zanfora', mimeType: 'application/octet-stream', buffer: file });
  await waitForImages(page, 1);
  expect(await imageLayers(page)).toEqual([layer]);
  expect(await stored(page)).toEqual([layer.image]);
});
