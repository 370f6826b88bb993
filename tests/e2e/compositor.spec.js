// The composed preview, checked pixel by pixel in Chromium.
import { test, expect, openEditor, drawScene, readPixels, readPixel, canvasImage, compareCanvas, blend, hexToRgb, expectColour } from './helpers.js';
import { inkOf, inkDistance, previewInk } from './glyphs.js';

const BG = '#0f172a';
const RED = '#ff0000';
const CX = 600;
const CY = 315;
const shape = (type, extra = {}) => ({
  id: 1, type, radius: 100, color: RED, posX: 0, posY: 0, visible: true, isFront: false, ...extra,
});
const textLayer = (extra = {}) => ({
  id: 1, text: 'A', fontFamily: "'Oswald', sans-serif", fontSize: 20, textColor: '#ffffff',
  isBold: false, isItalic: false, isUnderline: false, posX: 0, posY: 0, visible: true, ...extra,
});
const hiddenText = textLayer({ visible: false });
const onRed = blend(RED, BG, 0.85);
const bgRgb = hexToRgb(BG);

// Checks pixels that must show the shape colour (inside) or the background (outside).
async function expectInsideOutside(page, inside, outside, label) {
  const pixels = await readPixels(page, [...inside, ...outside]);
  pixels.forEach((px, i) => {
    const isInside = i < inside.length;
    const point = isInside ? inside[i] : outside[i - inside.length];
    expectColour(px, isInside ? onRed : bgRgb, 2, `${label} ${isInside ? 'inside' : 'outside'} ${point}`);
  });
}

// How many pixels of a column (or row) are covered, antialiased partial pixels counted by fraction;
// measured on the red channel between the background and `full`.
async function coverage(page, points, full, under = bgRgb) {
  const pixels = await readPixels(page, points);
  return pixels.reduce((sum, px) => sum + (px[0] - under[0]) / (full[0] - under[0]), 0);
}
const column = (x, y0, y1) => Array.from({ length: y1 - y0 }, (_, i) => [x, y0 + i]);
const row = (y, x0, x1) => Array.from({ length: x1 - x0 }, (_, i) => [x0 + i, y]);

// Runs of pixels that differ from the background along a row or column.
async function runsOffBackground(page, points) {
  const pixels = await readPixels(page, points);
  let runs = 0;
  let inRun = false;
  for (const px of pixels) {
    const off = px.slice(0, 3).some((c, i) => c !== bgRgb[i]);
    if (off && !inRun) runs += 1;
    inRun = off;
  }
  return runs;
}

test.describe('graphic layers', () => {
  test.beforeEach(async ({ page }) => { await openEditor(page); });

  test('outlines of every kind', async ({ page }) => {
    const cases = [
      // star points down: outer point 100 px below the anchor, inner vertex 40 px above it
      [shape('star'), [[CX, CY + 92], [CX, CY - 37]], [[CX, CY + 103], [CX, CY - 43]]],
      // triangle: apex 86.6 px above the anchor, base 86.6 px below, 200 px across
      [shape('triangle'), [[CX, CY - 84], [CX - 97, CY + 85], [CX + 96, CY + 85]],
        [[CX, CY - 89], [CX, CY + 89], [CX - 103, CY + 85], [CX + 103, CY + 85]]],
      [shape('sector', { angle: 90 }), [[CX + 50, CY - 50], [CX + 3, CY - 95]],
        [[CX - 50, CY - 50], [CX + 50, CY + 50], [CX - 50, CY + 50]]],
      [shape('sector', { angle: -90 }), [[CX + 50, CY + 50]],
        [[CX - 50, CY - 50], [CX + 50, CY - 50], [CX - 50, CY + 50]]],
      [shape('sector'), [], [[CX + 50, CY - 50], [CX + 50, CY + 50]]],
      [shape('ring'), [[CX + 75, CY], [CX, CY - 75], [CX - 53, CY]], [[CX, CY], [CX + 40, CY], [CX + 104, CY]]],
      [shape('rect', { radius: 50 }), [[CX - 48, CY - 48], [CX + 48, CY + 48]],
        [[CX - 53, CY], [CX + 53, CY], [CX, CY - 53], [CX, CY + 53]]],
      [shape('circle', { posX: -250, posY: 50 }), [[CX - 250, CY - 50], [CX - 250 + 97, CY - 50]],
        [[CX - 250 + 103, CY - 50], [CX - 250 + 72, CY - 50 - 72]]],
      [shape('line', { radius: 150, angle: 90, thick: 2 }), [[CX, CY - 5], [CX - 1, CY - 295]],
        [[CX + 3, CY - 150], [CX - 4, CY - 150], [CX, CY - 304], [CX + 10, CY]]],
      [shape('line', { radius: 150 }), [[CX + 5, CY], [CX + 295, CY - 1]], [[CX - 5, CY], [CX + 305, CY], [CX + 150, CY - 5]]],
      [shape('hexagon'), [], [[CX, CY]]],
    ];
    for (const [layer, inside, outside] of cases) {
      await drawScene(page, { layers: [hiddenText], shapes: [layer] });
      await expectInsideOutside(page, inside, outside, `${layer.type} ${layer.angle ?? ''}`);
    }
  });

  test('line thickness: as given, 5 when 0 or missing', async ({ page }) => {
    const cases = [[{ thick: 2, angle: 90 }, 2], [{ thick: 0 }, 5], [{}, 5], [{ thick: 9, angle: 0 }, 9]];
    for (const [extra, expected] of cases) {
      await drawScene(page, { layers: [hiddenText], shapes: [shape('line', { radius: 150, ...extra })] });
      const across = extra.angle === 90 ? row(CY - 150, CX - 15, CX + 15) : column(CX + 150, CY - 15, CY + 15);
      const covered = await coverage(page, across, onRed);
      expect(Math.abs(covered - expected), `${JSON.stringify(extra)}: ${covered}`).toBeLessThan(0.25);
    }
  });

  test('85 % opacity, and a later layer covers an earlier one', async ({ page }) => {
    const green = '#00ff00';
    await drawScene(page, {
      layers: [hiddenText],
      shapes: [shape('rect'), shape('rect', { id: 2, color: green, posX: 100 })],
    });
    const [redOnly, both, greenOnly] = await readPixels(page, [[CX - 50, CY], [CX + 50, CY], [CX + 150, CY]]);
    expectColour(redOnly, onRed, 2, 'one layer');
    const g = hexToRgb(green);
    expectColour(both, g.map((c, i) => Math.round(c * 0.85 + onRed[i] * 0.15)), 2, 'overlap');
    expectColour(greenOnly, blend(green, BG, 0.85), 2, 'other layer');
  });

  test('a hidden layer draws nothing but keeps its stacking slot', async ({ page }) => {
    await drawScene(page, {
      layers: [hiddenText],
      shapes: [shape('rect'), shape('circle', { id: 2, visible: false }), shape('ring', { id: 3, isFront: true }), shape('star', { id: 4 })],
    });
    const order = await page.evaluate(() => window.zanfora.tScene.children.map((m) => m.renderOrder));
    expect(order).toEqual([0, 2, 3]);
  });

  // Deep in a long list, a layer is still drawn, and over the layers before it, in both passes.
  test('6,000 graphic layers: the last ones are drawn, in list order, behind and in front', async ({ page }) => {
    const green = '#00ff00';
    const filler = Array.from({ length: 5996 }, (_, i) => shape('rect', {
      id: i + 1, radius: 1, posX: -500 + (i % 50), posY: 200 + Math.floor(i / 50) % 50, isFront: i % 2 === 1,
    }));
    const pair = (front, x, id) => [
      shape('rect', { id, radius: 50, posX: x, isFront: front }),
      shape('rect', { id: id + 1, radius: 50, posX: x + 50, color: green, isFront: front }),
    ];
    await drawScene(page, { layers: [hiddenText], shapes: [...filler, ...pair(false, -250, 5997), ...pair(true, 150, 5999)] });
    const overlap = hexToRgb(green).map((c, i) => Math.round(c * 0.85 + onRed[i] * 0.15));
    for (const [x, label] of [[-250, 'back'], [150, 'front']]) {
      const [redOnly, both, greenOnly] = await readPixels(page, [[CX + x - 25, CY], [CX + x + 25, CY], [CX + x + 75, CY]]);
      expectColour(redOnly, onRed, 2, `${label}: the earlier layer`);
      expectColour(both, overlap, 2, `${label}: the later layer over the earlier one`);
      expectColour(greenOnly, blend(green, BG, 0.85), 2, `${label}: the later layer`);
    }
    const [last] = await readPixels(page, [[CX - 500 + 45, CY - 200 - 49]]);
    expect(last.slice(0, 3), 'the filler layers near the end of the list').not.toEqual(bgRgb);
  });

  test('drawing again with the same size starts from a blank canvas', async ({ page }) => {
    await drawScene(page, { layers: [textLayer({ text: 'HELLO', fontSize: 80 })], shapes: [shape('rect', { isFront: true })] });
    expect(await readPixel(page, CX, CY)).not.toEqual([...bgRgb, 255]);
    await drawScene(page, { layers: [hiddenText], shapes: [] });
    expect((await compareCanvas(page, BG)).differing).toBe(0);
  });
});

test.describe('passes and text', () => {
  test.beforeEach(async ({ page }) => { await openEditor(page); });

  // Spaces draw no ink but are measured, so the underline is a clean opaque bar of the text colour.
  const bar = textLayer({ text: '          ', fontSize: 200, isUnderline: true, textColor: '#ffffff' });
  const barPoint = [CX, CY + 80];

  test('back layers lie under the text, front layers over it, whatever their list position', async ({ page }) => {
    const filler = Array.from({ length: 600 }, (_, i) => shape('circle', { id: i + 2, visible: false }));
    await drawScene(page, { layers: [bar], shapes: [...filler, shape('rect', { id: 700, radius: 150 })] });
    expectColour(await readPixel(page, ...barPoint), [255, 255, 255], 1, 'back layer under the text');
    await drawScene(page, { layers: [bar], shapes: [shape('rect', { radius: 150, isFront: true })] });
    expectColour(await readPixel(page, ...barPoint), blend(RED, '#ffffff', 0.85), 2, 'front layer over the text');
  });

  test('underline thickness and offset', async ({ page }) => {
    const cases = [[20, 1.5, 8], [80, 3.2, 32], [37, 1.5, 14.8]];
    for (const [fontSize, thickness, offset] of cases) {
      await drawScene(page, { layers: [textLayer({ text: '          ', fontSize, isUnderline: true })], shapes: [] });
      const points = column(CX, CY, CY + 60);
      const pixels = await readPixels(page, points);
      const weights = pixels.map((px) => (px[0] - bgRgb[0]) / (255 - bgRgb[0]));
      const total = weights.reduce((a, b) => a + b, 0);
      const centre = weights.reduce((sum, w, i) => sum + w * (CY + i + 0.5), 0) / total;
      expect(Math.abs(total - thickness), `size ${fontSize} thickness ${total}`).toBeLessThan(0.35);
      expect(Math.abs(centre - (CY + offset)), `size ${fontSize} centre ${centre}`).toBeLessThan(0.2);
    }
  });

  test('bounds: widest line by all line slots; the letters of "ab\\n" sit in the upper slot', async ({ page }) => {
    await drawScene(page, { layers: [textLayer({ text: 'ab\n', fontSize: 20, posX: 10, posY: 20 })], shapes: [] });
    const { bounds, width } = await page.evaluate(() => {
      const ctx = document.createElement('canvas').getContext('2d');
      ctx.font = "20px 'Oswald', sans-serif";
      return { bounds: window.zanfora.state.layers[0].bounds, width: ctx.measureText('ab').width };
    });
    expect(bounds.minY).toBeCloseTo(CY - 20 - 26, 9);
    expect(bounds.maxY).toBeCloseTo(CY - 20 + 26, 9);
    expect(bounds.maxX - bounds.minX).toBeCloseTo(width, 6);
    expect((bounds.minX + bounds.maxX) / 2).toBeCloseTo(CX + 10, 9);
    const upper = await runsOffBackground(page, row(CY - 20 - 13, 590, 630));
    const lower = await runsOffBackground(page, row(CY - 20 + 13, 590, 630));
    expect(upper).toBeGreaterThan(0);
    expect(lower).toBe(0);

    const lines = await page.evaluate(() => {
      const z = window.zanfora;
      z.state.layers[0].text = 'wide line here\nx';
      z.drawThumbnail();
      return z.state.layers[0].bounds;
    });
    expect(lines.maxY - lines.minY).toBeCloseTo(52, 9);
  });

  test('each line stands where a line of its face centred on its slot stands', async ({ page }) => {
    // The expectation is drawn apart from the editor: each line alone on a canvas of its own, centred
    // ('middle') on the centre of its slot, the slots 1.3 x size high and centred on the anchor. The
    // ink rows of the preview, line by line, must be those rows.
    const cases = [
      // [text, size, posX, posY]
      ['Hxg', 100, 0, 0],
      ['TOP\nlow', 60, -200, 80],
      ['A\n\nÉy', 40, 300, -120],
    ];
    for (const [text, fontSize, posX, posY] of cases) {
      const layer = textLayer({ text, fontSize, posX, posY, fontFamily: "'Oswald', sans-serif" });
      await drawScene(page, { layers: [layer], shapes: [] });
      await page.waitForFunction((f) => document.fonts.check(f, 'A'), `${fontSize}px 'Oswald'`);
      await drawScene(page, { layers: [layer], shapes: [] });
      const { drawn, expected } = await page.evaluate(([t, size, x, y, bg]) => {
        const inkRows = (ctx, x0, x1) => {
          const { data } = ctx.getImageData(0, 0, 1200, 630);
          const rows = [];
          for (let row = 0; row < 630; row += 1) {
            for (let col = x0; col < x1; col += 1) {
              const i = (row * 1200 + col) * 4;
              if (Math.abs(data[i] - bg[0]) > 40) { rows.push(row); break; }
            }
          }
          return rows;
        };
        const lines = t.split('\n');
        const slot = 1.3 * size;
        const reference = document.createElement('canvas');
        reference.width = 1200;
        reference.height = 630;
        const ctx = reference.getContext('2d');
        ctx.fillStyle = `rgb(${bg})`;
        ctx.fillRect(0, 0, 1200, 630);
        ctx.font = `${size}px 'Oswald', sans-serif`;
        ctx.fillStyle = '#ffffff';
        ctx.textAlign = 'center';
        ctx.textBaseline = 'middle';
        lines.forEach((line, i) => ctx.fillText(line, 600 + x, 315 - y + (i - (lines.length - 1) / 2) * slot));
        const preview = window.zanfora.el.thumbnailCanvas.getContext('2d');
        return { drawn: inkRows(preview, 0, 1200), expected: inkRows(ctx, 0, 1200) };
      }, [text, fontSize, posX, posY, bgRgb]);
      const label = JSON.stringify(text);
      expect(drawn.length, `${label}: rows with ink`).toBeGreaterThan(fontSize / 3);
      // Antialiasing may put a faint row more or less at an edge: the first and last rows of each run.
      const runs = (rows) => rows.reduce((list, row) => {
        if (list.length && row === list.at(-1)[1] + 1) list.at(-1)[1] = row;
        else list.push([row, row]);
        return list;
      }, []);
      const [got, want] = [runs(drawn), runs(expected)];
      expect(got.length, `${label}: runs of ink rows ${JSON.stringify(got)} against ${JSON.stringify(want)}`).toBe(want.length);
      got.forEach(([top, bottom], i) => {
        expect(Math.abs(top - want[i][0]), `${label} run ${i} top ${top} against ${want[i][0]}`).toBeLessThanOrEqual(1);
        expect(Math.abs(bottom - want[i][1]), `${label} run ${i} bottom ${bottom} against ${want[i][1]}`).toBeLessThanOrEqual(1);
      });
    }
  });

  test('a hidden text layer keeps the bounds of its last drawing', async ({ page }) => {
    await drawScene(page, { layers: [textLayer({ text: 'KEEP' })], shapes: [] });
    const kept = await page.evaluate(() => {
      const { state, drawThumbnail } = window.zanfora;
      const before = { ...state.layers[0].bounds };
      Object.assign(state.layers[0], { visible: false, posX: 300, text: 'OTHER TEXT' });
      drawThumbnail();
      return [before, state.layers[0].bounds];
    });
    expect(kept[1]).toEqual(kept[0]);
  });

  test('precision guides while dragging', async ({ page }) => {
    // A dragged graphic layer's guide lies over everything, a square of side 2r around its anchor.
    await drawScene(page, {
      layers: [hiddenText], shapes: [shape('circle', { radius: 40, color: '#ffff00', posX: 100 })],
      isDragging: true, activeLayerType: 'shape', dragTarget: ['shape', 0], fields: { gridDivX: '1', gridDivY: '1' },
    });
    const [corner, crossEnd, beyond] = await readPixels(page, [[CX + 60, CY - 20], [CX + 100 - 40 - 3, CY - 40], [CX + 100 - 40 - 6, CY - 40]]);
    expect(corner.slice(0, 3)).not.toEqual(bgRgb);
    expect(crossEnd.slice(0, 3)).not.toEqual(bgRgb);
    expect(beyond.slice(0, 3)).toEqual(bgRgb);
    // A dragged text layer's guide: the box grown by 10 and 5 pixels, in the text colour.
    await drawScene(page, {
      layers: [textLayer({ text: '    ', textColor: '#ffff00' })], shapes: [],
      isDragging: true, activeLayerType: 'text', dragTarget: ['text', 0], fields: { gridDivX: '1', gridDivY: '1' },
    });
    const b = await page.evaluate(() => window.zanfora.state.layers[0].bounds);
    const top = Math.round(b.minY - 5);
    const onEdge = await readPixels(page, [[CX, top], [CX, top - 1]]);
    const edge = onEdge.find((px) => px[0] > bgRgb[0] + 40);
    expect(edge, `guide row near ${top}: ${JSON.stringify(onEdge)}`).toBeTruthy();
  });

  test('drag grid: inner division lines only, only while dragging', async ({ page }) => {
    const cases = [
      // [gridDivX, gridDivY, isDragging, vertical lines, horizontal lines]
      ['12', '12', true, 11, 11],
      ['1', '1', true, 0, 0],
      ['0', '-3', true, 11, 0],
      ['5', '100', true, 4, 99],
      ['12', '12', false, 0, 0],
    ];
    for (const [gridDivX, gridDivY, isDragging, vertical, horizontal] of cases) {
      await drawScene(page, { layers: [hiddenText], shapes: [], isDragging, fields: { gridDivX, gridDivY } });
      // Dashes start "on" at each line's beginning, so row 0 crosses every vertical line and column 0 every horizontal one.
      expect(await runsOffBackground(page, row(0, 0, 1200)), `${gridDivX} vertical`).toBe(vertical);
      expect(await runsOffBackground(page, column(0, 0, 630)), `${gridDivY} horizontal`).toBe(horizontal);
    }
    await drawScene(page, { layers: [hiddenText], shapes: [], isDragging: true, fields: { gridDivX: '12', gridDivY: '12' } });
    // 100 px apart on x: the line at x = 100 covers half of pixels 99 and 100; 52.5 apart on y: row 52 whole.
    const [v, gap, h] = await readPixels(page, [[100, 0], [150, 0], [0, 52]]);
    expect(v.slice(0, 3)).not.toEqual(bgRgb);
    expect(gap.slice(0, 3)).toEqual(bgRgb);
    expect(h.slice(0, 3)).not.toEqual(bgRgb);
  });
});

test.describe('canvas size', () => {
  test.beforeEach(async ({ page }) => { await openEditor(page); });

  test('odd, negative and huge entries', async ({ page }) => {
    const cases = [
      // [width text, height text, canvas size, a pixel that shows a circle at (0, 0)]
      ['1201', '631', [1201, 631]],
      ['-800', '-600', [800, 600]],
      ['100000', '50', [16384, 50]],
      ['12000', '700', [12000, 700]],
    ];
    for (const [canvasWidth, canvasHeight, size] of cases) {
      await drawScene(page, { layers: [hiddenText], shapes: [shape('rect', { radius: 20 })], fields: { canvasWidth, canvasHeight } });
      const actual = await page.evaluate(() => {
        const c = window.zanfora.el.thumbnailCanvas;
        return [c.width, c.height, window.zanfora.el.canvasWidth.value];
      });
      expect(actual, canvasWidth).toEqual([...size, canvasWidth]);
      const [w, h] = size;
      await expectInsideOutside(page, [[Math.floor(w / 2), Math.floor(h / 2)]], [[Math.floor(w / 2) + 25, Math.floor(h / 2)]], `${w}x${h}`);
    }
  });
});

test.describe('large canvases', () => {
  // A square of side 40 at X 3500, Y -1000: where it stands on the canvas, in canvas pixels.
  const square = shape('rect', { radius: 20, posX: 3500, posY: -1000 });
  const layers = [hiddenText];

  test('are drawn at their size, with the layers where they were put', async ({ page }) => {
    await openEditor(page);
    for (const [width, height] of [[8192, 8192], [16384, 2400]]) {
      await drawScene(page, { layers, shapes: [square], fields: { canvasWidth: String(width), canvasHeight: String(height) } });
      expect(await page.evaluate(() => [window.zanfora.el.thumbnailCanvas.width, window.zanfora.el.thumbnailCanvas.height])).toEqual([width, height]);
      const [x, y] = [width / 2 + 3500, height / 2 + 1000];
      await expectInsideOutside(page, [[x - 18, y - 18], [x + 18, y + 18]], [[x + 23, y], [x, y - 23]], `${width} x ${height}`);
    }
    await expect(page.locator('#pageNotice')).toHaveCount(0);
  });

  test('where the web view cannot hold one, it is drawn smaller, the layers in place, and the window says so', async ({ page }) => {
    // A web view that cannot allocate more than 2^24 pixels for a canvas: larger ones read back empty.
    await page.addInitScript(() => {
      const original = CanvasRenderingContext2D.prototype.getImageData;
      CanvasRenderingContext2D.prototype.getImageData = function getImageData(...args) {
        const { width, height } = this.canvas;
        return width * height > 2 ** 24 ? new ImageData(args[2], args[3]) : original.apply(this, args);
      };
    });
    await openEditor(page);
    await drawScene(page, { layers, shapes: [square], fields: { canvasWidth: '8192', canvasHeight: '8192' } });
    expect(await page.evaluate(() => [window.zanfora.el.thumbnailCanvas.width, window.zanfora.el.thumbnailCanvas.height])).toEqual([4096, 4096]);
    await expect(page.locator('#pageNotice')).toHaveText(
      'The canvas of 8192 x 8192 pixels is too large for this web view: it is drawn and exported at 4096 x 4096.');
    // Half the size, the square at half its distance from the centre, half as large.
    const [x, y] = [2048 + 1750, 2048 + 500];
    await expectInsideOutside(page, [[x - 8, y - 8], [x + 8, y + 8]], [[x + 12, y], [x, y - 12]], 'drawn at half size');
    // The pointer still speaks canvas pixels of the canvas size: the square is hit where it is shown.
    const hit = await page.evaluate(([px, py]) => {
      const z = window.zanfora;
      const canvas = z.el.thumbnailCanvas;
      const box = canvas.getBoundingClientRect();
      const at = {
        clientX: box.left + (px / 4096) * box.width, clientY: box.top + (py / 4096) * box.height, bubbles: true,
        pointerId: 1, pointerType: 'mouse', isPrimary: true, button: 0,
      };
      z.state.activeLayerType = 'shape';
      canvas.dispatchEvent(new PointerEvent('pointerdown', { ...at, buttons: 1 }));
      window.dispatchEvent(new PointerEvent('pointerup', { ...at, buttons: 0 }));
      return z.state.activeLayerType === 'shape' && z.state.activeLayerId;
    }, [x, y]);
    expect(hit).toBe(1);
  });
});

test.describe('fonts', () => {
  test('the layers are drawn in their own faces, fetched before the first draw and after later edits', async ({ page }) => {
    await openEditor(page);
    const widthIn = (font, text) => page.evaluate(([f, t]) => {
      const ctx = document.createElement('canvas').getContext('2d');
      ctx.font = f;
      return ctx.measureText(t).width;
    }, [font, text]);
    const title = await page.evaluate(() => window.zanfora.state.layers[0].bounds);
    const oswald = await widthIn("bold 65px 'Oswald', sans-serif", 'INTEGRATED ENGINE');
    // The face is not its fallback, whatever the machine's fallback is: so a width equal to the face's
    // says that the face was there for the draw.
    const glyphsOf = (font) => inkOf(page, font, 'INTEGRATED ENGINE');
    expect(inkDistance(await glyphsOf("bold 65px 'Oswald', sans-serif"), await glyphsOf('bold 65px sans-serif'))).toBeGreaterThan(0.2);
    expect(title.maxX - title.minX).toBeCloseTo(oswald, 3);

    await page.evaluate(() => {
      const z = window.zanfora;
      Object.assign(z.state.layers[0], { fontFamily: "'Playfair Display', serif", isItalic: true });
      z.drawThumbnail();
    });
    const face = "italic bold 65px 'Playfair Display', serif";
    await page.waitForFunction((f) => document.fonts.check(f, 'INTEGRATED ENGINE'), face);
    const playfair = await widthIn(face, 'INTEGRATED ENGINE');
    expect(inkDistance(await glyphsOf(face), await glyphsOf('italic bold 65px serif'))).toBeGreaterThan(0.2);
    // The arrival of the face composes again by itself.
    await page.waitForFunction((w) => {
      const b = window.zanfora.state.layers[0].bounds;
      return Math.abs(b.maxX - b.minX - w) < 1e-3;
    }, playfair);
  });
});

test('each of the seven offered families is really drawn in its own face', async ({ page }) => {
  await openEditor(page);
  // [family, its generic fallback, the advance of the text below at 50 px in the face's own file]:
  // figures of the shipped fonts, written out here so that a stylesheet pointing a family at another
  // family's files (at whatever weight) cannot agree with them.
  const families = [
    ["'Oswald', sans-serif", 'sans-serif', 395.5], ["'Noto Sans JP', sans-serif", 'sans-serif', 478.2],
    ["'Montserrat', sans-serif", 'sans-serif', 521.6], ["'M PLUS 1p', sans-serif", 'sans-serif', 491.6],
    ["'Playfair Display', serif", 'serif', 487.0], ["'Shippori Mincho', serif", 'serif', 504.8],
    ["'Noto Serif JP', serif", 'serif', 499.5],
  ];
  // No space: the space is in several slices of a family, and Chromium may keep the preview's cached
  // fallback list for it, which would shift the words against a fresh drawing.
  const text = 'QuickBrownFox2024';
  const drawnInk = {};
  for (const [fontFamily, , advance] of families) {
    await drawScene(page, { layers: [textLayer({ text, fontFamily, fontSize: 50 })], shapes: [] });
    // The face arrives after the draw that first asked for it, and composes again by itself.
    await page.waitForFunction(([family, t]) => {
      const ctx = document.createElement('canvas').getContext('2d');
      ctx.font = `50px ${family}`;
      const face = ctx.measureText(t).width;
      const b = window.zanfora.state.layers[0].bounds;
      return document.fonts.check(`50px ${family}`, t) && Math.abs(b.maxX - b.minX - face) <= 0.005 * face;
    }, [fontFamily, text]);
    drawnInk[fontFamily] = await previewInk(page, bgRgb, [255, 255, 255]);
    const bounds = await page.evaluate(() => window.zanfora.state.layers[0].bounds);
    expect(Math.abs(bounds.maxX - bounds.minX - advance), `${fontFamily} advance`).toBeLessThan(0.005 * advance);
  }
  // Each face's own glyphs, and those of the generic family it would fall back to.
  const faceInk = {};
  for (const [fontFamily] of families) faceInk[fontFamily] = await inkOf(page, `50px ${fontFamily}`, text);
  const genericInk = {};
  for (const generic of ['sans-serif', 'serif']) genericInk[generic] = await inkOf(page, `50px ${generic}`, text);

  for (const [fontFamily, generic] of families) {
    const own = faceInk[fontFamily];
    const rivals = [[generic, genericInk[generic]],
      ...families.filter(([other]) => other !== fontFamily).map(([other]) => [other, faceInk[other]])];
    // The face is no other face: not its fallback (a face that silently falls back draws exactly its
    // fallback's glyphs) and not another offered family (a stylesheet serving one family's files
    // under another's name).
    for (const [name, ink] of rivals) {
      expect(inkDistance(own, ink), `${fontFamily} against ${name}`).toBeGreaterThan(0.2);
    }
    // The preview drew that face: its text is far nearer to the face than to any rival. (Not equal:
    // the preview may take a glyph or two from another slice of the same face than a fresh canvas
    // does, and a 1 to 2 px drift along the line costs up to 0.2 here; a rival costs 0.6 and more.)
    const drawn = drawnInk[fontFamily];
    const nearest = Math.min(...rivals.map(([, ink]) => inkDistance(drawn, ink)));
    expect(inkDistance(drawn, own), `${fontFamily} in the preview`).toBeLessThan(nearest / 2);
  }
});

test.describe('without WebGL', () => {
  test('graphic layers are drawn with 2D paths, matching the WebGL pixels', async ({ page, browser, baseURL }) => {
    const scene = {
      layers: [textLayer({ text: 'MID', fontSize: 120, textColor: '#ffffff', isUnderline: true })],
      shapes: [
        shape('circle', { id: 1, posX: -400, posY: 100, radius: 120, color: '#10b981' }),
        shape('rect', { id: 2, posX: -300, posY: 0, color: '#3b82f6' }),
        shape('triangle', { id: 3, posX: -100, posY: 150, isFront: true, color: '#f59e0b' }),
        shape('sector', { id: 4, posX: 100, posY: -150, angle: 300, color: '#a855f7' }),
        shape('ring', { id: 5, posX: 0, posY: 0, radius: 160, isFront: true }),
        shape('star', { id: 6, posX: 350, posY: 60, radius: 160, color: '#f43f5e' }),
        shape('line', { id: 7, posX: 200, posY: -250, angle: 30, thick: 12, radius: 150, color: '#eab308' }),
        shape('line', { id: 8, posX: -550, posY: -280, angle: 0, color: '#ffffff', visible: false }),
        shape('sector', { id: 9, posX: 450, posY: -200, angle: -450, radius: 80, color: '#22d3ee', isFront: true }),
      ],
    };
    await openEditor(page);
    const frames = () => page.evaluate(() => window.zanfora.tRenderer.info.render.frame);
    const before = await frames();
    await drawScene(page, scene);
    // The reference really is WebGL's: three.js rendered its passes.
    expect(await frames() - before).toBeGreaterThan(0);
    const gl = await canvasImage(page);

    const plain = await browser.newPage({ baseURL });
    await openEditor(plain, { noWebGL: true });
    expect(await plain.evaluate(() => window.zanfora.tRenderer)).toBeNull();
    await drawScene(plain, scene);
    const { width, height, differing: near } = await compareCanvas(plain, gl, 3);
    const { differing: far } = await compareCanvas(plain, gl, 64);
    await plain.close();

    expect([width, height]).toEqual([1200, 630]);
    // Edges are antialiased differently (multisampling against coverage), so many edge pixels are
    // a few levels apart (about 5,200 here) but hardly any is far apart (13 here); a layer missing
    // from either side adds thousands of both.
    expect(near / (width * height), `${near} pixels more than 3 levels apart`).toBeLessThan(0.01);
    expect(far, 'pixels more than 64 levels apart').toBeLessThan(100);
  });
});
