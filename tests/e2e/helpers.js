// Shared helpers for the browser tests: open the editor, wait for its start-up, set up a scene,
// read pixels of the preview. Every spec takes `test` and `expect` from here: an uncaught page error
// at any moment of a test, in any page it opened, fails that test.
import { test as base, expect } from '@playwright/test';

export { expect };

// The page errors of the running test (a worker runs one test at a time).
const pageErrors = [];
const watched = new WeakSet();

// Records the uncaught errors of `page` against the running test.
export function watchErrors(page) {
  if (watched.has(page)) return;
  watched.add(page);
  page.on('pageerror', (error) => pageErrors.push(`${page.url()}: ${error.stack || error.message}`));
}

export const test = base.extend({
  failOnPageErrors: [async ({ context }, use) => {
    pageErrors.length = 0;
    context.on('page', watchErrors);
    await use(pageErrors);
    expect(pageErrors, 'page errors during the test').toEqual([]);
  }, { auto: true }],
});

// Opens the editor in a fresh page and waits until the first preview is composed. Page errors fail
// the test. `noWebGL`: the web view refuses every WebGL context, as one without GL support would.
export async function openEditor(page, { noWebGL = false } = {}) {
  const errors = [];
  watchErrors(page);
  page.on('pageerror', (error) => errors.push(error));
  if (noWebGL) {
    await page.addInitScript(() => {
      const original = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function getContext(type, ...rest) {
        return /webgl/i.test(type) ? null : original.call(this, type, ...rest);
      };
    });
  }
  await page.goto('index.html');
  await page.waitForFunction(() => window.zanfora && window.zanfora.started);
  await page.evaluate(() => window.zanfora.started);
  expect(errors, 'page errors').toEqual([]);
  // Where WebGL is meant, the graphic layers really go through it.
  if (!noWebGL) expect(await page.evaluate(() => window.zanfora.tRenderer !== null), 'a WebGL renderer').toBe(true);
  return errors;
}

// Replaces parts of the document and of the field texts, then composes once.
// scene: {layers, shapes, fields: {canvasWidth, ...}, isDragging, activeLayerType, activeLayerId,
//         dragTarget: ['text'|'shape', index]}
export async function drawScene(page, scene) {
  await page.evaluate((s) => {
    const z = window.zanfora;
    if (s.layers) z.state.layers = s.layers;
    if (s.shapes) z.state.shapes = s.shapes;
    for (const [id, value] of Object.entries(s.fields || {})) z.el[id].value = value;
    for (const key of ['isDragging', 'activeLayerType', 'activeLayerId']) {
      if (key in s) z.state[key] = s[key];
    }
    if (s.dragTarget) {
      const [kind, index] = s.dragTarget;
      z.state.dragTargetLayer = (kind === 'text' ? z.state.layers : z.state.shapes)[index];
    }
    z.drawThumbnail();
  }, scene);
}

// RGBA of preview pixels, one [r, g, b, a] per [x, y].
export async function readPixels(page, points) {
  return page.evaluate((list) => {
    const canvas = window.zanfora.el.thumbnailCanvas;
    const ctx = canvas.getContext('2d');
    return list.map(([x, y]) => [...ctx.getImageData(x, y, 1, 1).data]);
  }, points);
}

export async function readPixel(page, x, y) {
  return (await readPixels(page, [[x, y]]))[0];
}

// The whole preview as a PNG data URL (lossless), to compare with another page's preview.
export async function canvasImage(page) {
  return page.evaluate(() => window.zanfora.el.thumbnailCanvas.toDataURL('image/png'));
}

// Compares the preview with an image (a data URL, or a #rrggbb colour filling the whole canvas):
// {width, height, differing} where differing counts pixels with some channel more than `tolerance` apart.
export async function compareCanvas(page, image, tolerance = 0) {
  return page.evaluate(async ([source, tol]) => {
    const canvas = window.zanfora.el.thumbnailCanvas;
    const { width, height } = canvas;
    const reference = document.createElement('canvas');
    reference.width = width;
    reference.height = height;
    const rctx = reference.getContext('2d');
    if (source.startsWith('#')) {
      rctx.fillStyle = source;
      rctx.fillRect(0, 0, width, height);
    } else {
      const img = new Image();
      img.src = source;
      await img.decode();
      if (img.width !== width || img.height !== height) return { width: img.width, height: img.height, differing: -1 };
      rctx.drawImage(img, 0, 0);
    }
    const a = canvas.getContext('2d').getImageData(0, 0, width, height).data;
    const b = rctx.getImageData(0, 0, width, height).data;
    let differing = 0;
    for (let i = 0; i < a.length; i += 4) {
      if (Math.abs(a[i] - b[i]) > tol || Math.abs(a[i + 1] - b[i + 1]) > tol ||
          Math.abs(a[i + 2] - b[i + 2]) > tol || Math.abs(a[i + 3] - b[i + 3]) > tol) differing += 1;
    }
    return { width, height, differing };
  }, [image, tolerance]);
}

export function hexToRgb(hex) {
  const n = parseInt(hex.slice(1), 16);
  return [(n >> 16) & 255, (n >> 8) & 255, n & 255];
}

// Colour of `top` blended at `alpha` over `under` (both #rrggbb).
export function blend(top, under, alpha) {
  const t = hexToRgb(top);
  const u = hexToRgb(under);
  return t.map((c, i) => Math.round(c * alpha + u[i] * (1 - alpha)));
}

// Asserts an RGB(A) pixel equals `expected` (RGB) within `tolerance` per channel.
export function expectColour(actual, expected, tolerance = 2, message = '') {
  const off = expected.some((c, i) => Math.abs(c - actual[i]) > tolerance);
  expect(off, `${message} got [${actual.slice(0, 3)}], expected [${expected}]`).toBe(false);
}

// Number of recorded history snapshots.
export function historyLength(page) {
  return page.evaluate(() => window.zanfora.state.historyStack.length);
}
