// The editor page inside the real program: composition in WebKitGTK, export to Downloads and the saved
// project across runs of the process.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readFileSync, readdirSync, rmSync, statSync } from 'node:fs';
import { join } from 'node:path';

import { useHost, waitFor } from './lib/harness.mjs';

const DEFAULT_NAME = 'dorivevu-vor-izazoduva';

// One run of the program whose editor has composed for the first time.
async function openEditor(host) {
  const app = await host.open();
  await app.session.executeAsync(() => window.zanfora.started);
  return app;
}

// A colour of the layer at `alpha` over the background, as the canvas stores it.
function blend(hex, alpha, backgroundHex) {
  const rgb = (h) => [1, 3, 5].map((i) => parseInt(h.slice(i, i + 2), 16));
  const [fg, bg] = [rgb(hex), rgb(backgroundHex)];
  return fg.map((c, i) => c * alpha + bg[i] * (1 - alpha));
}

function assertNear(actual, expected, tolerance, what) {
  const off = actual.some((c, i) => Math.abs(c - expected[i]) > tolerance);
  assert.ok(!off, `${what}: [${actual}] is not within ${tolerance} of [${expected.map(Math.round)}]`);
}

// Width and height of a WebP file from its first chunk (lossy VP8, lossless VP8L or extended VP8X).
function webpSize(bytes) {
  const chunk = bytes.toString('latin1', 12, 16);
  if (chunk === 'VP8X') return { width: 1 + bytes.readUIntLE(24, 3), height: 1 + bytes.readUIntLE(27, 3) };
  if (chunk === 'VP8L') {
    const bits = bytes.readUInt32LE(21);
    return { width: 1 + (bits & 0x3fff), height: 1 + ((bits >>> 14) & 0x3fff) };
  }
  if (chunk === 'VP8 ') {
    assert.deepEqual([...bytes.subarray(23, 26)], [0x9d, 0x01, 0x2a], 'VP8 key frame start code');
    return { width: bytes.readUInt16LE(26) & 0x3fff, height: bytes.readUInt16LE(28) & 0x3fff };
  }
  throw new Error(`unknown WebP chunk ${JSON.stringify(chunk)}`);
}

// The bytes of a download once the whole file is there: `complete(bytes)` tells a finished file.
async function savedFile(path, complete) {
  let seen = null;
  try {
    return await waitFor(() => {
      if (!existsSync(path) || statSync(path).size === 0) return null;
      seen = readFileSync(path);
      return complete(seen) ? seen : null;
    }, `${path} to be written`);
  } catch (error) {
    if (!seen) throw error;
    throw new Error(`${path} is not a whole file of its kind: ${seen.length} bytes starting ${JSON.stringify(seen.toString('latin1', 0, 16))}`);
  }
}

const webpComplete = (b) => b.length >= 30 && b.readUInt32LE(4) + 8 === b.length;
const pngComplete = (b) => b.length >= 33 && b.toString('latin1', b.length - 8, b.length - 4) === 'IEND';

describe('the editor in the program', () => {
  const host = useHost(before, after);
  let app;
  before(async () => { app = await openEditor(host); });
  after(async () => { await app?.close(); });

  test('composes the default project with WebGL and the title in Oswald', async () => {
    const seen = await app.session.execute(() => {
      const { el, state, tRenderer } = window.zanfora;
      const preview = el('thumbnailCanvas');
      const pixel = (canvas, x, y) => {
        const copy = document.createElement('canvas');
        copy.width = canvas.width; copy.height = canvas.height;
        const g = copy.getContext('2d');
        g.drawImage(canvas, 0, 0);
        return [...g.getImageData(x, y, 1, 1).data];
      };
      const title = state.layers[0];
      const measure = (font) => {
        const g = document.createElement('canvas').getContext('2d');
        g.font = font;
        return g.measureText(title.text).width;
      };
      return {
        size: [preview.width, preview.height],
        webgl: tRenderer !== null,
        circle: pixel(preview, 350, 265),
        star: pixel(preview, 850, 395),
        // The GL surface keeps what it rendered last (the back pass): the shapes came from WebGL.
        glCircle: pixel(el('threeCanvas'), 350, 265),
        oswaldReady: document.fonts.check("bold 65px 'Oswald'"),
        drawnWidth: title.bounds.maxX - title.bounds.minX,
        oswaldWidth: measure("bold 65px 'Oswald', sans-serif"),
      };
    });
    assert.deepEqual(seen.size, [1200, 630]);
    assert.equal(seen.webgl, true, 'a WebGL renderer exists');
    assertNear(seen.circle.slice(0, 3), blend('#10b981', 0.85, '#0f172a'), 3, 'circle');
    assertNear(seen.star.slice(0, 3), blend('#f43f5e', 0.85, '#0f172a'), 3, 'star');
    assert.ok(seen.glCircle[3] > 0, 'the circle is on the WebGL surface');
    assert.equal(seen.oswaldReady, true);
    assert.ok(Math.abs(seen.drawnWidth - seen.oswaldWidth) < 0.5, `title drawn ${seen.drawnWidth} wide, Oswald gives ${seen.oswaldWidth}`);
    // The advance of "INTEGRATED ENGINE" in the shipped Oswald bold file at 65 px: a figure of the font,
    // so no fallback of whatever machine this is can agree with it.
    assert.ok(Math.abs(seen.drawnWidth - 524.9) < 2.5, `title drawn ${seen.drawnWidth} wide, not as Oswald bold`);
  });

  test('WEBP and PNG write real files of the canvas size to Downloads', async () => {
    const { session } = app;
    const { downloads } = host.home;

    await session.click(await session.findElement('#downloadWebP'));
    const webp = await savedFile(join(downloads, `${DEFAULT_NAME}.webp`), webpComplete);
    assert.equal(webp.toString('latin1', 0, 4), 'RIFF');
    assert.equal(webp.toString('latin1', 8, 12), 'WEBP');
    assert.deepEqual(webpSize(webp), { width: 1200, height: 630 });
    // The web view's own decoder reads it too, with the circle where the preview shows it.
    const decoded = await session.executeAsync(async (base64) => {
      const blob = await (await fetch(`data:image/webp;base64,${base64}`)).blob();
      const bitmap = await createImageBitmap(blob);
      const g = document.createElement('canvas').getContext('2d');
      g.canvas.width = bitmap.width; g.canvas.height = bitmap.height;
      g.drawImage(bitmap, 0, 0);
      return { width: bitmap.width, height: bitmap.height, circle: [...g.getImageData(350, 265, 1, 1).data] };
    }, webp.toString('base64'));
    assert.equal(decoded.width, 1200);
    assert.equal(decoded.height, 630);
    assertNear(decoded.circle.slice(0, 3), blend('#10b981', 0.85, '#0f172a'), 8, 'circle in the WebP');

    await session.click(await session.findElement('#downloadPNG'));
    const png = await savedFile(join(downloads, `${DEFAULT_NAME}.png`), pngComplete);
    assert.deepEqual([...png.subarray(0, 8)], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
    assert.equal(png.toString('latin1', 12, 16), 'IHDR');
    assert.deepEqual({ width: png.readUInt32BE(16), height: png.readUInt32BE(20) }, { width: 1200, height: 630 });

    assert.deepEqual(readdirSync(downloads).sort(), [`${DEFAULT_NAME}.png`, `${DEFAULT_NAME}.webp`]);
  });

  test('a file name with separators and refused characters is saved whole in Downloads', async () => {
    const { session } = app;
    const { downloads } = host.home;
    const typed = 'My video: part 1/2 <final>?';
    const saved = 'My video- part 1-2 -final--.png';
    await session.execute((text) => {
      const field = window.zanfora.el('fileName');
      field.value = text;
      field.dispatchEvent(new Event('change', { bubbles: true }));
    }, typed);
    const before = new Set(readdirSync(downloads));
    await session.click(await session.findElement('#downloadPNG'));
    const png = await savedFile(join(downloads, saved), pngComplete);
    assert.deepEqual({ width: png.readUInt32BE(16), height: png.readUInt32BE(20) }, { width: 1200, height: 630 });
    assert.deepEqual(readdirSync(downloads).filter((name) => !before.has(name)), [saved], 'one new file, by that name');
  });

  test('an 8192 x 8192 canvas is composed and exported at its size, a layer at X 3500 where it was put', async () => {
    const { session } = app;
    const { downloads } = host.home;
    await session.execute(() => {
      const { el, state, drawThumbnail } = window.zanfora;
      el('fileName').value = 'large';
      el('canvasWidth').value = '8192';
      el('canvasHeight').value = '8192';
      state.layers.forEach((layer) => { layer.visible = false; });
      state.shapes = [{ id: 1, type: 'rect', radius: 20, color: '#ff0000', posX: 3500, posY: -1000, visible: true, isFront: false }];
      drawThumbnail();
    });
    const preview = await session.execute(() => {
      const canvas = window.zanfora.el.thumbnailCanvas;
      const ctx = canvas.getContext('2d');
      return { size: [canvas.width, canvas.height], square: [...ctx.getImageData(4096 + 3500, 4096 + 1000, 1, 1).data],
        beside: [...ctx.getImageData(4096 + 3525, 4096 + 1000, 1, 1).data] };
    });
    assert.deepEqual(preview.size, [8192, 8192]);
    assertNear(preview.square.slice(0, 3), blend('#ff0000', 0.85, '#0f172a'), 3, 'the square on the preview');
    assertNear(preview.beside.slice(0, 3), blend('#0f172a', 1, '#0f172a'), 3, 'beside the square');
    await session.click(await session.findElement('#downloadPNG'));
    const png = await savedFile(join(downloads, 'large.png'), pngComplete);
    assert.deepEqual({ width: png.readUInt32BE(16), height: png.readUInt32BE(20) }, { width: 8192, height: 8192 });
    const inFile = await session.executeAsync(async (base64) => {
      const blob = await (await fetch(`data:image/png;base64,${base64}`)).blob();
      const bitmap = await createImageBitmap(blob, 4096 + 3490, 4096 + 1000, 40, 1);
      const g = document.createElement('canvas').getContext('2d');
      g.canvas.width = 40; g.canvas.height = 1;
      g.drawImage(bitmap, 0, 0);
      return [[...g.getImageData(10, 0, 1, 1).data], [...g.getImageData(35, 0, 1, 1).data]];
    }, png.toString('base64'));
    assertNear(inFile[0].slice(0, 3), blend('#ff0000', 0.85, '#0f172a'), 3, 'the square in the PNG');
    assertNear(inFile[1].slice(0, 3), blend('#0f172a', 1, '#0f172a'), 3, 'beside the square in the PNG');
  });

  test('a WebP beyond 16,383 px per side, which nothing here encodes, is saved as a whole PNG', async () => {
    const { session } = app;
    const { downloads } = host.home;
    await session.execute(() => {
      const { el } = window.zanfora;
      el('fileName').value = 'wide';
      el('fileName').dispatchEvent(new Event('input', { bubbles: true }));
      el('canvasWidth').value = '16384';
      el('canvasHeight').value = '40';
      el('canvasHeight').dispatchEvent(new Event('change', { bubbles: true }));
    });
    await session.click(await session.findElement('#downloadWebP'));
    const png = await savedFile(join(downloads, 'wide.png'), pngComplete);
    assert.deepEqual({ width: png.readUInt32BE(16), height: png.readUInt32BE(20) }, { width: 16384, height: 40 });
    assert.ok(!existsSync(join(downloads, 'wide.webp')), 'no .webp file');
  });
});

describe('the saved project across runs', () => {
  const host = useHost(before, after);

  const documentOf = (session) => session.execute(() => {
    const { state, readFields } = window.zanfora;
    return {
      texts: state.layers.map((l) => l.text),
      shapes: state.shapes.map((s) => s.type),
      historyIndex: state.historyIndex,
      historyLength: state.historyStack.length,
      fileName: readFields().fileName,
      undoEnabled: !window.zanfora.el('undoBtn').disabled,
    };
  });

  test('a change survives a restart with its history; without the profile the default comes back', async () => {
    let app = await openEditor(host);
    const { session } = app;
    const original = await documentOf(session);
    assert.deepEqual(original.texts, ['INTEGRATED ENGINE', 'THREE.JS GRAPHICS / 2D CANVAS TEXT']);
    assert.equal(original.historyLength, 1);

    await session.click(await session.findElement('#addLayerBtn'));
    // The file name is typed and committed like a user would: keys, then the field loses focus.
    const field = await session.findElement('#fileName');
    await session.command('POST', `/element/${field}/clear`, {});
    await session.command('POST', `/element/${field}/value`, { text: 'launch-card' });
    await session.execute(() => document.getElementById('fileName').blur());
    const changed = await documentOf(session);
    assert.deepEqual(changed.texts, [...original.texts, 'NEW NODE ELEMENT']);
    assert.equal(changed.fileName, 'launch-card');
    await app.close();

    app = await openEditor(host);
    const reopened = await documentOf(app.session);
    assert.deepEqual(reopened, { ...changed, historyIndex: 1, historyLength: 2, undoEnabled: true });
    await app.session.click(await app.session.findElement('#undoBtn'));
    const undone = await documentOf(app.session);
    assert.deepEqual(undone.texts, original.texts, 'undo reaches the state before the change');
    assert.equal(undone.historyIndex, 0);
    assert.equal(undone.fileName, 'launch-card', 'the file name is not part of the history');
    await app.close();

    rmSync(host.home.profile, { recursive: true, force: true });
    app = await openEditor(host);
    const fresh = await documentOf(app.session);
    assert.deepEqual(fresh, {
      texts: original.texts, shapes: ['circle', 'star'], historyIndex: 0, historyLength: 1,
      fileName: DEFAULT_NAME, undoEnabled: false,
    });
    await app.close();
  });
});
