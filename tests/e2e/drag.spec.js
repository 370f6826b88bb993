// Dragging on the preview with a real mouse, and with touch and a pen through the browser's own input.
import { test, expect, openEditor, historyLength } from './helpers.js';
import {
  MOVE, OTHER_BUTTON_CASES, UNCHANGED, pointerSummary, prepareRedoBranch, titleCentre,
} from '../cases/pointer.mjs';

// Client point of a canvas point, from the canvas's displayed box.
async function toClient(page, x, y) {
  return page.evaluate(([cx, cy]) => {
    const canvas = document.getElementById('thumbnailCanvas');
    const box = canvas.getBoundingClientRect();
    return { x: box.left + cx * (box.width / canvas.width), y: box.top + cy * (box.height / canvas.height) };
  }, [x, y]);
}

const centreOfText = async (page, index) => {
  const b = await page.evaluate((i) => window.zanfora.state.layers[i].bounds, index);
  return toClient(page, (b.minX + b.maxX) / 2, (b.minY + b.maxY) / 2);
};

const layer = (page, index) => page.evaluate((i) => window.zanfora.state.layers[i], index);

// A patch of canvas pixels around the first vertical grid line (x = 100 on the default canvas), at
// the top where no layer stands, tall enough to hold a dash of the line: it differs from the
// background only while the grid is shown.
const gridStrip = (page) => page.evaluate(() => {
  const data = document.getElementById('thumbnailCanvas').getContext('2d').getImageData(96, 0, 9, 20).data;
  return [...data];
});

// The anchor stands on a grid intersection, up to the rounding of the position to whole pixels.
const DEFAULT_GRID = { width: 1200, height: 630, stepX: 100, stepY: 52.5 };
const offGrid = (abs, step) => Math.abs(abs / step - Math.round(abs / step)) * step;
const isSnapped = ({ posX, posY }, { width, height, stepX, stepY } = DEFAULT_GRID) =>
  offGrid(width / 2 + posX, stepX) <= 0.5 && offGrid(height / 2 - posY, stepY) <= 0.5;

test('a mouse drag shows the grid, follows live on the text card, and snaps and records on release', async ({ page }) => {
  await openEditor(page);
  const idleStrip = await gridStrip(page);
  const before = await historyLength(page);
  const start = await centreOfText(page, 1);
  await page.mouse.move(start.x, start.y);
  await page.mouse.down();
  let state = await page.evaluate(() => window.zanfora.state);
  expect(state.isDragging).toBe(true);
  expect([state.activeLayerType, state.activeLayerId]).toEqual(['text', 2]);
  expect(await gridStrip(page)).not.toEqual(idleStrip);

  const card = page.locator('#layerList > div[data-id="2"]');
  for (let i = 1; i <= 4; i += 1) {
    await page.mouse.move(start.x + 17 * i, start.y + 9 * i);
    const { posX, posY } = await layer(page, 1);
    await expect(card.locator('.layer-x-input')).toHaveValue(String(posX));
    await expect(card.locator('.layer-y-input')).toHaveValue(String(posY));
  }
  const moved = await layer(page, 1);
  expect(moved.posX).toBeGreaterThan(0);
  expect(moved.posY).toBeLessThan(30);
  expect(await historyLength(page)).toBe(before);

  await page.mouse.up();
  const dropped = await layer(page, 1);
  expect(isSnapped(dropped)).toBe(true);
  expect(Math.abs(dropped.posX - moved.posX)).toBeLessThanOrEqual(50);
  expect(await historyLength(page)).toBe(before + 1);
  expect(await page.evaluate(() => window.zanfora.state.isDragging)).toBe(false);
  expect(await gridStrip(page)).toEqual(idleStrip);
  await expect(page.locator('#layerList > div[data-id="2"] .layer-x-input')).toHaveValue(String(dropped.posX));
});

test('a press without a move still snaps and records: (0, -40) ends at (0, -52)', async ({ page }) => {
  await openEditor(page);
  const before = await historyLength(page);
  const start = await centreOfText(page, 0);
  await page.mouse.click(start.x, start.y);
  expect(await layer(page, 0)).toMatchObject({ posX: 0, posY: -52 });
  expect(await historyLength(page)).toBe(before + 1);
});

test('a press picks only the selected kind and leaves the selection alone on a miss', async ({ page }) => {
  await openEditor(page);
  await page.evaluate(() => window.zanfora.setActiveLayer('shape', 2));
  const before = await historyLength(page);
  // The centre of the canvas holds text but lies more than 160 px from both graphic anchors.
  const point = await toClient(page, 600, 315);
  await page.mouse.click(point.x, point.y);
  const state = await page.evaluate(() => window.zanfora.state);
  expect([state.activeLayerType, state.activeLayerId, state.isDragging]).toEqual(['shape', 2, false]);
  expect(await historyLength(page)).toBe(before);

  // A graphic layer drags too; its card keeps the old position until the release.
  const anchor = await toClient(page, 600 - 250, 315 - 50); // circle at (-250, 50)
  await page.mouse.move(anchor.x, anchor.y);
  await page.mouse.down();
  await page.mouse.move(anchor.x + 60, anchor.y);
  const shapeCard = page.locator('#shapeList > div').first();
  await expect(shapeCard.locator('.shape-x-input')).toHaveValue('-250');
  await page.mouse.up();
  const circle = await page.evaluate(() => window.zanfora.state.shapes[0]);
  expect(circle.posX).toBeGreaterThan(-250);
  await expect(shapeCard.locator('.shape-x-input')).toHaveValue(String(circle.posX));
});

test('a touch drag moves the layer without scrolling the page', async ({ browser }) => {
  const context = await browser.newContext({ hasTouch: true, viewport: { width: 900, height: 700 } });
  const page = await context.newPage();
  await openEditor(page);
  // A tall canvas, so the preview pane has something to scroll.
  await page.selectOption('#sizePresetSelect', '1080,1920');
  const cdp = await context.newCDPSession(page);
  const before = await historyLength(page);
  const start = await centreOfText(page, 1);
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  const scroll = () => page.evaluate(() => [window.scrollY, document.scrollingElement.scrollTop,
    ...[...document.querySelectorAll('*')].filter((n) => n.scrollTop > 0).map((n) => n.id || n.tagName)]);
  const scrollBefore = await scroll();

  await touch('touchStart', [{ x: start.x, y: start.y }]);
  expect(await page.evaluate(() => window.zanfora.state.isDragging)).toBe(true);
  for (let i = 1; i <= 5; i += 1) await touch('touchMove', [{ x: start.x + 20 * i, y: start.y - 15 * i }]);
  // Touch moves reach the page asynchronously (and may be coalesced): wait until the card and the
  // layer agree on a position near the last touch point.
  const cardAndLayer = () => page.evaluate(() => {
    const card = document.querySelector('#layerList > div[data-id="2"]');
    const { posX, posY } = window.zanfora.state.layers[1];
    return { agree: card.querySelector('.layer-x-input').value === String(posX) &&
      card.querySelector('.layer-y-input').value === String(posY), posX, posY };
  });
  const scale = await page.evaluate(() => {
    const canvas = document.getElementById('thumbnailCanvas');
    return canvas.width / canvas.getBoundingClientRect().width;
  });
  await expect.poll(async () => {
    const { agree, posX } = await cardAndLayer();
    return agree && Math.abs(posX - 100 * scale) <= 3;
  }).toBe(true);
  const moved = await cardAndLayer();
  expect(Math.abs(moved.posY - (30 + 75 * scale))).toBeLessThanOrEqual(3);
  await touch('touchEnd', []);
  await expect.poll(() => page.evaluate(() => window.zanfora.state.isDragging)).toBe(false);

  const dropped = await layer(page, 1);
  expect(isSnapped(dropped, { width: 1080, height: 1920, stepX: 90, stepY: 160 })).toBe(true);
  expect(await historyLength(page)).toBe(before + 1);
  expect(await scroll()).toEqual(scrollBefore);
  await context.close();
});

for (const c of OTHER_BUTTON_CASES) {
  test(`${c.name} changes nothing: no selection, move, snapshot or lost redo`, async ({ page }) => {
    await openEditor(page);
    await page.evaluate(prepareRedoBranch);
    const [x, y] = await page.evaluate(titleCentre);
    expect(await page.evaluate(pointerSummary), `${c.name}: before`).toEqual(UNCHANGED);
    await page.mouse.move(x, y);
    if (c.hold) await page.mouse.down({ button: c.button });
    else await page.mouse.click(x, y, { button: c.button });
    await page.mouse.move(x + MOVE[0], y + MOVE[1], { steps: 6 });
    expect(await page.evaluate(pointerSummary), `${c.name}: while moving`).toEqual(UNCHANGED);
    if (c.hold) await page.mouse.up({ button: c.button });
    await page.mouse.move(x, y, { steps: 3 });
    expect(await page.evaluate(pointerSummary), c.name).toEqual(UNCHANGED);
  });
}

// Presses through the browser's own input (CDP) for each kind of pointer: the left mouse button, a pen's
// tip and a finger drag; a pen's barrel button does not.
test('a mouse, a pen\'s tip and a finger drag and snap; a pen\'s barrel button does nothing', async ({ browser }) => {
  const context = await browser.newContext({ hasTouch: true });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  const mouseLike = (pointerType, button) => ({
    press: (x, y) => cdp.send('Input.dispatchMouseEvent',
      { type: 'mousePressed', x, y, button, buttons: button === 'left' ? 1 : 2, clickCount: 1, pointerType }),
    move: (x, y) => cdp.send('Input.dispatchMouseEvent',
      { type: 'mouseMoved', x, y, button, buttons: button === 'left' ? 1 : 2, pointerType }),
    lift: (x, y) => cdp.send('Input.dispatchMouseEvent',
      { type: 'mouseReleased', x, y, button, buttons: 0, clickCount: 1, pointerType }),
  });
  const finger = {
    press: (x, y) => cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] }),
    move: (x, y) => cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x, y }] }),
    lift: () => cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] }),
  };
  const cases = [
    { name: 'mouse, left button', input: mouseLike('mouse', 'left'), drags: true },
    { name: 'pen tip', input: mouseLike('pen', 'left'), drags: true },
    { name: 'finger', input: finger, drags: true },
    { name: 'pen barrel button', input: mouseLike('pen', 'right'), drags: false },
  ];
  for (const c of cases) {
    await page.goto('index.html');
    await page.evaluate(() => localStorage.clear());
    await openEditor(page);
    await page.evaluate(prepareRedoBranch);
    const [x, y] = await page.evaluate(titleCentre);
    await c.input.press(x, y);
    for (let i = 1; i <= 5; i += 1) await c.input.move(x + 30 * i, y + 16 * i);
    await c.input.lift(x + 150, y + 80);
    // Touch input reaches the page asynchronously: wait for the drag to be over.
    await expect.poll(() => page.evaluate(() => window.zanfora.state.isDragging), c.name).toBe(false);
    const seen = await page.evaluate(pointerSummary);
    if (!c.drags) {
      expect(seen, c.name).toEqual(UNCHANGED);
      continue;
    }
    const title = await layer(page, 0);
    expect(title.posX, c.name).toBeGreaterThan(100);
    expect(title.posY, c.name).toBeLessThan(-80);
    expect(isSnapped(title), c.name).toBe(true);
    // One snapshot, which replaces the redo branch.
    expect([seen.selected, seen.history, seen.index, seen.redo], c.name).toEqual([['text', 1], 2, 1, false]);
  }
  await context.close();
});

// Each way a drag can end without the plain release of its button: afterwards the layer stays where
// it was snapped, the drag is recorded once, and moves of the pointer no longer carry it.
test('a drag ends when the pointer is cancelled, its capture or the window is lost, or its button is let go', async ({ browser }) => {
  const context = await browser.newContext({ hasTouch: true });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  const cases = [
    { name: 'a cancelled touch', touch: true, end: () => touch('touchCancel', []) },
    { name: 'the capture lost', end: () => page.evaluate(() => {
      const container = document.getElementById('canvasContainer');
      container.releasePointerCapture(window.pressedPointer);
    }) },
    { name: 'the window losing the focus', end: () => page.evaluate(() => window.dispatchEvent(new Event('blur'))) },
    // The left release comes as a move while the right button stays held.
    { name: 'the left button let go while the right one is held', end: async () => {
      await page.mouse.down({ button: 'right' });
      await page.mouse.up({ button: 'left' });
    }, after: () => page.mouse.up({ button: 'right' }) },
  ];
  for (const c of cases) {
    await page.goto('index.html');
    await page.evaluate(() => localStorage.clear());
    await openEditor(page);
    await page.evaluate(() => window.addEventListener('pointerdown', (e) => { window.pressedPointer = e.pointerId; }, true));
    const start = await centreOfText(page, 1);
    const before = await historyLength(page);
    if (c.touch) {
      await touch('touchStart', [{ x: start.x, y: start.y }]);
      await touch('touchMove', [{ x: start.x + 40, y: start.y + 20 }]);
    } else {
      await page.mouse.move(start.x, start.y);
      await page.mouse.down();
      await page.mouse.move(start.x + 40, start.y + 20, { steps: 2 });
    }
    await expect.poll(() => page.evaluate(() => window.zanfora.state.layers[1].posX), c.name).toBeGreaterThan(0);
    await c.end();
    // A capture released from the page is given up when the next pointer event comes.
    await page.mouse.move(start.x + 50, start.y + 25);
    await expect.poll(() => page.evaluate(() => window.zanfora.state.isDragging), c.name).toBe(false);
    const ended = await layer(page, 1);
    expect(isSnapped(ended), c.name).toBe(true);
    expect(await historyLength(page), c.name).toBe(before + 1);
    await page.mouse.move(start.x + 200, start.y + 120, { steps: 4 });
    await c.after?.();
    await page.mouse.move(start.x - 100, start.y - 60, { steps: 4 });
    const { posX, posY } = await layer(page, 1);
    expect([posX, posY], `${c.name}: the layer no longer follows`).toEqual([ended.posX, ended.posY]);
    expect(await historyLength(page), c.name).toBe(before + 1);
  }
  await context.close();
});
