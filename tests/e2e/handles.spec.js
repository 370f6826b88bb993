// Handles, smart guides and zoom on the preview with Chromium's own mouse, touch and pen input.
import { test, expect, openEditor, historyLength, readPixel } from './helpers.js';
import { pngBytes } from '../cases/images.mjs';
import {
  GESTURES, GRID_SNAPPED_CENTRE, circleSummary, clientOf, prepareLine, prepareScene,
} from '../cases/handles.mjs';

const client = (page, point) => page.evaluate(clientOf, point);

async function mouseGesture(page, { from, through }, { alt = false } = {}) {
  const [x, y] = await client(page, from);
  await page.mouse.move(x, y);
  if (alt) await page.keyboard.down('Alt');
  await page.mouse.down();
  for (const point of through) await page.mouse.move(...(await client(page, point)));
  await page.mouse.up();
  if (alt) await page.keyboard.up('Alt');
}

// The overlay's most opaque pixel within a pixel of a canvas point, as RGBA (a one-pixel line is
// drawn on the whole pixel nearest to it).
const overlayPixel = async (page, point) => page.evaluate(([x, y]) => {
  const overlay = document.getElementById('selectionOverlay');
  const r = overlay.getBoundingClientRect();
  const data = overlay.getContext('2d').getImageData(Math.round(x - r.left) - 1, Math.round(y - r.top) - 1, 3, 3).data;
  let best = [0, 0, 0, 0];
  for (let i = 0; i < data.length; i += 4) if (data[i + 3] > best[3]) best = [...data.slice(i, i + 4)];
  return best;
}, await client(page, point));

test.beforeEach(async ({ page }) => {
  await openEditor(page);
  await page.evaluate(prepareScene);
});

test('a corner handle resizes the circle to radius 200, live on its card, one snapshot; the cursor shows it', async ({ page }) => {
  const before = await historyLength(page);
  const [x, y] = await client(page, GESTURES.resize.from);
  await page.mouse.move(x, y);
  await expect.poll(() => page.evaluate(() => document.getElementById('canvasContainer').style.cursor)).toBe('nwse-resize');
  await page.mouse.down();
  for (const point of GESTURES.resize.through) await page.mouse.move(...(await client(page, point)));
  await expect(page.locator('#shapeList > div').first().locator('.shape-r-input')).toHaveValue('200');
  expect(await historyLength(page)).toBe(before);
  await page.mouse.up();
  expect(await page.evaluate(circleSummary)).toMatchObject({ radius: 200, posX: -250, posY: 50, history: before + 1 });
  // The frame is drawn on the overlay, never in the picture.
  expect((await overlayPixel(page, [550, 465]))[3]).toBeGreaterThan(0);
  const picture = await page.evaluate(() => {
    const c = document.getElementById('thumbnailCanvas');
    return [...c.getContext('2d').getImageData(550, 465, 1, 1).data];
  });
  expect(picture.slice(0, 3)).toEqual([0x0f, 0x17, 0x2a]);
  await page.keyboard.press('Control+z');
  expect((await page.evaluate(circleSummary)).radius).toBe(150);
});

test('a text layer\'s corner sets its font size: twice as far from its anchor, twice the size', async ({ page }) => {
  await page.evaluate(() => {
    const z = window.zanfora;
    z.state.layers[0].visible = true;
    z.setActiveLayer('text', 1);
  });
  const { corner, target } = await page.evaluate(() => {
    const { bounds, posX, posY } = window.zanfora.state.layers[0];
    const pivot = [600 + posX, 315 - posY];
    return { corner: [bounds.maxX, bounds.maxY], target: [pivot[0] + 2 * (bounds.maxX - pivot[0]), pivot[1] + 2 * (bounds.maxY - pivot[1])] };
  });
  await mouseGesture(page, { from: corner, through: [target] });
  expect(await page.evaluate(() => window.zanfora.state.layers[0].fontSize)).toBe(130);
  await expect(page.locator('#layerList > div[data-id="1"] .layer-size-input')).toHaveValue('130');
});

test('the rotation handle turns a line by a quarter turn to 90 degrees', async ({ page }) => {
  await page.evaluate(prepareLine);
  const before = await historyLength(page);
  await mouseGesture(page, GESTURES.turn);
  expect(await page.evaluate(() => window.zanfora.state.shapes[2].angle)).toBe(GESTURES.turn.angle);
  expect(await historyLength(page)).toBe(before + 1);
});

// An image layer's handles: a corner sets its width (the aspect kept), the rotation handle its turn.
test('an image: a corner doubles its width, the rotation handle turns it a quarter, drawn turned', async ({ page }) => {
  const data = pngBytes(200, 100, () => [0, 255, 0, 255]).toString('base64');
  await page.evaluate((base64) => window.dispatchEvent(new CustomEvent('hostdrop', {
    detail: { files: [{ name: 'green.png', size: base64.length, data: base64, error: null }] },
  })), data);
  await expect.poll(() => page.evaluate(() => window.zanfora.state.shapes.filter((s) => s.type === 'image').length)).toBe(1);
  const image = () => page.evaluate(() => {
    const { width, rotation, posX, posY } = window.zanfora.state.shapes.find((s) => s.type === 'image');
    return { width, rotation, posX, posY };
  });
  expect(await image()).toMatchObject({ width: 200, posX: 0, posY: 0 });
  const before = await historyLength(page);
  // The drawn box is 200 x 100 about the canvas centre (600, 315): its bottom-right corner to twice
  // as far from the centre.
  await mouseGesture(page, { from: [700, 365], through: [[750, 390], [800, 415]] });
  expect(await image()).toMatchObject({ width: 400 });
  await expect(page.locator('#shapeList .image-width-input')).toHaveValue('400');
  // The rotation handle stands 30 CSS px (60 canvas px at this zoom) over the top edge's middle
  // (600, 215): a quarter turn counter-clockwise about the centre, ending left of it.
  const arc = Array.from({ length: 12 }, (_, i) => {
    const a = (Math.PI / 2) * (1 + (i + 1) / 12);
    return [600 + 160 * Math.cos(a), 315 - 160 * Math.sin(a)];
  });
  await mouseGesture(page, { from: [600, 155], through: arc });
  expect(await image()).toMatchObject({ width: 400, rotation: 90 });
  expect(await historyLength(page)).toBe(before + 2);
  // Standing on end: green 190 px below the centre, the background 190 px right of it.
  expect((await readPixel(page, 600, 505)).slice(0, 3)).toEqual([0, 255, 0]);
  expect((await readPixel(page, 790, 315)).slice(0, 3)).toEqual([0x0f, 0x17, 0x2a]);
  // Undo stands it upright again.
  await page.keyboard.press('Control+z');
  expect(await image()).toMatchObject({ width: 400 });
  expect((await image()).rotation ?? 0).toBe(0);
});

test('a move snaps to the canvas centre and stays there at the release; with Alt the grid snap rules', async ({ page }) => {
  const [x, y] = await client(page, GESTURES.centre.from);
  await page.mouse.move(x, y);
  await page.mouse.down();
  for (const point of GESTURES.centre.through) await page.mouse.move(...(await client(page, point)));
  // The guide line through the centre is shown, away from the layers.
  const guide = await overlayPixel(page, [600, 600]);
  expect(guide[0]).toBeGreaterThan(200);
  expect(guide[1]).toBeLessThan(160);
  await page.mouse.up();
  expect(await page.evaluate(circleSummary)).toMatchObject({ posX: GESTURES.centre.held[0], posY: GESTURES.centre.held[1] });
  expect((await overlayPixel(page, [600, 600]))[3]).toBe(0);

  await page.evaluate(prepareScene);
  await page.evaluate(() => Object.assign(window.zanfora.state.shapes[0], { posX: -250, posY: 50 }));
  await page.evaluate(() => window.zanfora.drawThumbnail());
  await mouseGesture(page, GESTURES.centre, { alt: true });
  const free = await page.evaluate(circleSummary);
  expect([free.posX, free.posY]).toEqual(GRID_SNAPPED_CENTRE);
});

test('a move snaps the circle\'s left edge to the square\'s right edge', async ({ page }) => {
  await mouseGesture(page, GESTURES.edge);
  expect((await page.evaluate(circleSummary)).posX).toBe(GESTURES.edge.heldX);
});

test('zoom: keys step to 200 % and back to the fit, Ctrl+wheel over the preview, a precise drag at 200 %', async ({ page }) => {
  await page.keyboard.press('Control+0');
  const fit = await page.evaluate(() => window.zanfora.shownZoom());
  await expect(page.locator('#zoomReadout')).toHaveText(`${Math.round(fit * 100)}%`);
  const frame = await page.locator('#canvasContainer').boundingBox();
  await page.mouse.move(frame.x + 100, frame.y + 100);
  await page.keyboard.down('Control');
  await page.mouse.wheel(0, -100);
  await page.keyboard.up('Control');
  await expect.poll(() => page.evaluate(() => window.zanfora.shownZoom())).toBe(1);
  // The browser's page zoom stays as it was.
  expect(await page.evaluate(() => window.devicePixelRatio)).toBe(1);
  for (const _ of [1.25, 1.5, 2]) await page.keyboard.press('Control+=');
  await expect(page.locator('#zoomReadout')).toHaveText('200%');
  const canvas = await page.locator('#thumbnailCanvas').boundingBox();
  expect(canvas.width).toBe(2400);
  // Pan to the circle, then drag it: 20 screen pixels are 10 canvas pixels.
  await page.evaluate(() => { const c = document.getElementById('canvasContainer'); c.scrollLeft = 300; c.scrollTop = 200; });
  const [x, y] = await client(page, [350, 265]);
  await page.mouse.move(x, y);
  await page.keyboard.down('Alt');
  await page.mouse.down();
  await page.mouse.move(x + 20, y - 12);
  expect(await page.evaluate(circleSummary)).toMatchObject({ posX: -240, posY: 56 });
  await page.mouse.up();
  await page.keyboard.up('Alt');
  await page.keyboard.press('Control+0');
  expect(await page.evaluate(() => window.zanfora.shownZoom())).toBeCloseTo(fit, 5);
});

test('keys resize and turn the selected layer, one snapshot each', async ({ page }) => {
  const before = await historyLength(page);
  await page.keyboard.press(']');
  await page.keyboard.press('Shift+BracketLeft');
  expect((await page.evaluate(circleSummary)).radius).toBe(141);
  await page.evaluate(prepareLine);
  await page.keyboard.press(',');
  await page.keyboard.press('Shift+Period');
  expect(await page.evaluate(() => window.zanfora.state.shapes[2].angle)).toBe(346);
  expect(await historyLength(page)).toBe(before + 4);
});

test('a finger and a pen drag a handle', async ({ browser }) => {
  const context = await browser.newContext({ hasTouch: true });
  const page = await context.newPage();
  await openEditor(page);
  await page.evaluate(prepareScene);
  const cdp = await context.newCDPSession(page);
  const { from, through } = GESTURES.resize;
  const points = [];
  for (const p of [from, ...through]) points.push(await client(page, p));
  for (const p of points) {
    await cdp.send('Input.dispatchTouchEvent', { type: p === points[0] ? 'touchStart' : 'touchMove', touchPoints: [{ x: p[0], y: p[1] }] });
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await expect.poll(() => page.evaluate(() => window.zanfora.state.isDragging)).toBe(false);
  expect((await page.evaluate(circleSummary)).radius).toBe(GESTURES.resize.radius);

  // The pen takes the corner of the circle as it now is (radius 200) back to radius 150.
  const pen = (type, [x, y], buttons) => cdp.send('Input.dispatchMouseEvent',
    { type, x, y, button: 'left', buttons, clickCount: 1, pointerType: 'pen' });
  const [start, end] = [await client(page, [550, 465]), await client(page, [500, 415])];
  await pen('mousePressed', start, 1);
  await pen('mouseMoved', end, 1);
  await pen('mouseReleased', end, 0);
  await expect.poll(() => page.evaluate(() => window.zanfora.state.isDragging)).toBe(false);
  expect((await page.evaluate(circleSummary)).radius).toBe(150);
  await context.close();
});
