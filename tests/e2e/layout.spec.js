// The editor page's layout, theme, texts and fixed controls in Chromium.
import { test, expect } from './helpers.js';
import config from '../../playwright.config.js';

// Headless Chromium hides scrollbars unless told otherwise; the page's own thin
// scrollbars take part in its layout, as they do in the application's web view.
test.use({ launchOptions: { ...config.use.launchOptions, ignoreDefaultArgs: ['--hide-scrollbars'] } });

const LIGHT = { page: 'rgb(248, 250, 252)', text: 'rgb(30, 41, 59)', panel: 'rgb(255, 255, 255)', field: 'rgb(241, 245, 249)' };
const DARK = { page: 'rgb(15, 23, 42)', text: 'rgb(248, 250, 252)', panel: 'rgb(30, 41, 59)', field: 'rgb(15, 23, 42)' };
const EASING = 'cubic-bezier(0.4, 0, 0.2, 1)';
const BUTTONS = [
  ['undoBtn', 'UNDO', 'corner-up-left', 12], ['redoBtn', 'REDO', 'corner-up-right', 12],
  ['addLayerBtn', 'NEW', 'plus', 12], ['downloadWebP', 'WEBP', 'download', 14],
  ['downloadPNG', 'PNG', 'download', 14], ['resetBtn', 'RESET PROJECT', 'trash-2', 14],
];

// The layout is the one the running page gives: every test waits for the page script's
// start-up (the first composition, after the first card rebuild turned the glyph placeholders
// into drawings), so a page whose script is missing or fails fails here.
async function openPage(page) {
  await page.goto('index.html');
  await page.waitForFunction(() => window.zanfora && window.zanfora.started);
  await page.evaluate(() => window.zanfora.started);
}

// Sizes the preview through its fields, as the user would, and composes.
async function showCanvas(page, width, height) {
  await page.evaluate(([w, h]) => {
    document.getElementById('canvasWidth').value = String(w);
    document.getElementById('canvasHeight').value = String(h);
    window.zanfora.drawThumbnail();
  }, [width, height]);
}

const box = (page, selector) => page.locator(selector).evaluate((el) => {
  const r = el.getBoundingClientRect();
  return { x: r.x, y: r.y, width: r.width, height: r.height, clientWidth: el.clientWidth, clientHeight: el.clientHeight,
    scrollHeight: el.scrollHeight, offsetWidth: el.offsetWidth, offsetHeight: el.offsetHeight };
});

test.describe('frame', () => {
  for (const [width, wraps] of [[1280, false], [700, false], [665, true], [480, true]]) {
    test(`a ${width} px window ${wraps ? 'puts the preview below the column' : 'keeps both side by side'}`, async ({ page }) => {
      await page.setViewportSize({ width, height: 700 });
      await openPage(page);
      const column = await box(page, '#controlPanel');
      const pane = await box(page, '#previewPane');
      expect(column.width).toBe(310);
      expect(column.height).toBe(700 - 24);
      if (wraps) {
        expect(pane.y).toBeGreaterThanOrEqual(column.y + column.height + 12);
        expect(pane.x).toBe(column.x);
        const rowWidth = await page.evaluate(() => document.documentElement.clientWidth - 24);
        expect(pane.width).toBe(rowWidth);
      } else {
        expect(pane.y).toBe(column.y);
        expect(pane.x).toBe(column.x + 310 + 12);
        expect(pane.width).toBeGreaterThanOrEqual(320);
      }
    });
  }

  test('the row is at most 1600 px wide and centred', async ({ page }) => {
    await page.setViewportSize({ width: 2000, height: 700 });
    await openPage(page);
    const column = await box(page, '#controlPanel');
    const pane = await box(page, '#previewPane');
    expect(column.x).toBe(200);
    expect(pane.x + pane.width).toBe(1800);
  });

  test('an 800 x 600 canvas is shown at its size, centred at the top of the pane', async ({ page }) => {
    await page.setViewportSize({ width: 1280, height: 800 });
    await openPage(page);
    await showCanvas(page, 800, 600);
    const canvas = await box(page, '#thumbnailCanvas');
    const pane = await box(page, '#previewPane');
    expect([canvas.width, canvas.height]).toEqual([800, 600]);
    expect(canvas.y).toBe(pane.y + 1 + 12 + 1);
    expect(Math.abs(canvas.x + canvas.width / 2 - (pane.x + pane.width / 2))).toBeLessThanOrEqual(1);
  });

  test('a 1080 x 1920 canvas is shrunk to the frame width and the pane scrolls to its foot', async ({ page }) => {
    await page.setViewportSize({ width: 1280, height: 800 });
    await openPage(page);
    await showCanvas(page, 1080, 1920);
    const canvas = await box(page, '#thumbnailCanvas');
    const frame = await box(page, '#canvasContainer');
    const pane = await box(page, '#previewPane');
    expect(Math.abs(canvas.width - frame.clientWidth)).toBeLessThan(1);
    expect(canvas.width).toBeLessThan(1080);
    expect(Math.abs(canvas.height - canvas.width * 1920 / 1080)).toBeLessThan(1);
    expect(frame.scrollHeight).toBe(frame.clientHeight);
    expect(pane.scrollHeight).toBeGreaterThan(pane.clientHeight);
  });

  test('scrolling areas have 4 px scrollbars; long lists scroll inside their box', async ({ page }) => {
    await page.setViewportSize({ width: 600, height: 400 });
    await openPage(page);
    const pageBar = await page.evaluate(() => window.innerWidth - document.documentElement.clientWidth);
    expect(pageBar).toBe(4);
    const column = await box(page, '#controlPanel');
    expect(column.offsetWidth - column.clientWidth - 2).toBe(4);
    for (const [id, max] of [['layerList', 240], ['shapeList', 260]]) {
      await page.evaluate((listId) => {
        const list = document.getElementById(listId);
        for (let i = 0; i < 12; i++) list.appendChild(Object.assign(document.createElement('div'), { style: 'height:40px' }));
      }, id);
      const list = await box(page, `#${id}`);
      expect(list.height).toBe(max);
      expect(list.scrollHeight).toBeGreaterThan(list.clientHeight);
      expect(list.offsetWidth - list.clientWidth - 2).toBe(4);
    }
  });
});

test.describe('theme', () => {
  test('follows the colour-scheme preference at once, without reload', async ({ page }) => {
    await page.emulateMedia({ colorScheme: 'light' });
    await openPage(page);
    const body = page.locator('body');
    for (const [scheme, palette] of [['light', LIGHT], ['dark', DARK], ['light', LIGHT]]) {
      await page.emulateMedia({ colorScheme: scheme });
      await expect(body).toHaveCSS('background-color', palette.page);
      await expect(body).toHaveCSS('color', palette.text);
      await expect(page.locator('#controlPanel')).toHaveCSS('background-color', palette.panel);
      await expect(page.locator('#previewPane')).toHaveCSS('background-color', palette.panel);
      await expect(page.locator('#canvasWidth')).toHaveCSS('background-color', palette.field);
      await expect(page.locator('#canvasContainer')).toHaveCSS('background-color', palette.field);
    }
  });

  test('page colours change over 200 ms and button colours over 150 ms, on the standard curve', async ({ page }) => {
    await openPage(page);
    for (const selector of ['body', '#controlPanel', '#previewPane']) {
      await expect(page.locator(selector)).toHaveCSS('transition-duration', '0.2s');
      await expect(page.locator(selector)).toHaveCSS('transition-timing-function', EASING);
    }
    for (const [id] of BUTTONS) {
      await expect(page.locator(`#${id}`)).toHaveCSS('transition-duration', '0.15s');
      await expect(page.locator(`#${id}`)).toHaveCSS('transition-timing-function', EASING);
    }
  });

  test('disabled history buttons are faint, keep the arrow cursor and their colour under the pointer', async ({ page }) => {
    await page.emulateMedia({ colorScheme: 'dark' });
    await openPage(page);
    const undo = page.locator('#undoBtn');
    await expect(undo).toBeDisabled();
    await expect(page.locator('#redoBtn')).toBeDisabled();
    await expect(undo).toHaveCSS('opacity', '0.3');
    await expect(undo).toHaveCSS('cursor', 'default');
    await undo.hover({ force: true });
    await expect(undo).toHaveCSS('background-color', 'rgb(51, 65, 85)');
    await page.locator('#undoBtn').evaluate((el) => { el.disabled = false; });
    await undo.hover();
    await expect(undo).toHaveCSS('background-color', 'rgb(71, 85, 105)');
    await expect(undo).toHaveCSS('cursor', 'pointer');
  });
});

test.describe('texts and controls', () => {
  test('headings, captions, labels and tooltips', async ({ page }) => {
    await openPage(page);
    await expect(page).toHaveTitle('Zanfora - DEZ-Ozeru Davor-Avadi Rarodiviv with Three.js');
    expect(await page.evaluate(() => [document.documentElement.lang, document.characterSet])).toEqual(['ja', 'UTF-8']);
    const headings = page.locator('h2').evaluateAll((list) => list.map((h) => (h.querySelector('span') ?? h).textContent));
    expect(await headings).toEqual(['[00] DESIGN PRESETS', '[01] CANVAS PROPERTIES', '[02] TEXT LAYERS',
      '[03] GRAPHIC LAYERS (3D)', '[04] EXPORT PIPELINE']);
    await expect(page.locator('label.caption')).toHaveText(['SIZE PRESETS', 'WIDTH (PX)', 'HEIGHT (PX)',
      'BACKGROUND COLOR', 'GRID DIVISIONS (X)', 'GRID DIVISIONS (Y)']);
    for (const [id, label] of BUTTONS) await expect(page.locator(`#${id}`)).toHaveText(label);
    await expect(page.locator('#undoBtn')).toHaveAttribute('title', 'UNDO');
    await expect(page.locator('#redoBtn')).toHaveAttribute('title', 'REDO');
    const heads = page.locator('h2').first();
    await expect(heads).toHaveCSS('font-size', '11px');
    await expect(heads).toHaveCSS('font-weight', '700');
    await expect(heads).toHaveCSS('letter-spacing', '0.55px');
  });

  test('menus start at their placeholders with the fixed entries', async ({ page }) => {
    await openPage(page);
    const options = (id) => page.locator(`#${id} option`).evaluateAll((list) => list.map((o) => [o.value, o.textContent]));
    expect((await options('presetSelect'))[0]).toEqual(['', '-- プリセットを選択 --']);
    expect(await options('sizePresetSelect')).toEqual([
      ['', '-- サイズを選択 --'], ['1200,630', '1.91:1 (1200x630) OGP'], ['1280,720', '16:9 (1280x720) YouTube'],
      ['1920,1080', '16:9 (1920x1080) FHD'], ['1200,800', '3:2 (1200x800) Landscape'],
      ['800,1200', '2:3 (800x1200) Portrait'], ['1080,1080', '1:1 (1080x1080) Instagram'],
      ['1080,1350', '4:5 (1080x1350) Portrait'], ['1080,1920', '9:16 (1080x1920) Story/Reels'],
      ['800,600', '4:3 (800x600) Classic']]);
    expect(await options('addShapeSelect')).toEqual([['', '+ ADD SHAPE'], ['circle', 'CIRCLE'], ['rect', 'RECTANGLE'],
      ['triangle', 'TRIANGLE'], ['sector', 'SECTOR'], ['ring', 'RING'], ['star', 'STAR'], ['line', 'LINE'],
      // Image layers join at the end: the shape kinds keep their places.
      ['image', 'IMAGE…']]);
    for (const id of ['presetSelect', 'sizePresetSelect', 'addShapeSelect']) {
      await expect(page.locator(`#${id}`)).toHaveValue('');
      expect(await page.locator(`#${id} option`).first().isDisabled()).toBe(true);
    }
  });

  test('fields hold their defaults and bounds', async ({ page }) => {
    await openPage(page);
    const fields = [['canvasWidth', '1200', '100', ''], ['canvasHeight', '630', '100', ''],
      ['gridDivX', '12', '1', '100'], ['gridDivY', '12', '1', '100']];
    for (const [id, value, min, max] of fields) {
      await expect(page.locator(`#${id}`)).toHaveValue(value);
      expect(await page.locator(`#${id}`).evaluate((el) => [el.type, el.min, el.max])).toEqual(['number', min, max]);
    }
    await expect(page.locator('#bgColor')).toHaveValue('#0f172a');
    await expect(page.locator('#bgColorText')).toHaveValue('#0f172a');
    await expect(page.locator('#bgColorText')).toHaveCSS('text-transform', 'uppercase');
    await expect(page.locator('#fileName')).toHaveValue('dorivevu-vor-izazoduva');
    expect(await page.locator('#bgColor').evaluate((el) => [el.offsetWidth, el.offsetHeight])).toEqual([32, 24]);
    await expect(page.locator('#threeCanvas')).toBeHidden();
    await expect(page.locator('#thumbnailCanvas')).toBeAttached();
  });

  test('number fields have no spin buttons and step with the arrow keys within their bounds', async ({ page }) => {
    await openPage(page);
    const field = page.locator('#gridDivX');
    await field.hover();
    const asNumber = await field.screenshot();
    await field.evaluate((el) => { el.type = 'text'; });
    await field.hover();
    const asText = await field.screenshot();
    expect(asNumber.equals(asText)).toBe(true);
    await field.evaluate((el) => { el.type = 'number'; });
    for (const [id, start, key, after] of [['gridDivX', '12', 'ArrowUp', '13'], ['gridDivX', '100', 'ArrowUp', '100'],
      ['gridDivY', '1', 'ArrowDown', '1'], ['canvasWidth', '100', 'ArrowDown', '100']]) {
      await page.locator(`#${id}`).fill(start);
      await page.locator(`#${id}`).press(key);
      await expect(page.locator(`#${id}`)).toHaveValue(after);
    }
  });

  test('buttons show their labels only until the glyphs are placed', async ({ browser }) => {
    const context = await browser.newContext({ javaScriptEnabled: false });
    const before = await context.newPage();
    await before.goto('index.html');
    for (const [id, label, glyph, size] of BUTTONS) {
      const button = before.locator(`#${id}`);
      await expect(button).toHaveText(label);
      expect(await button.locator('svg').count()).toBe(0);
      const placeholder = button.locator('i[data-feather]');
      expect(await placeholder.evaluate((el) => [el.dataset.feather, el.getAttribute('width'), el.getAttribute('height'), el.innerHTML]))
        .toEqual([glyph, String(size), String(size), '']);
    }
    await context.close();
  });

  test('after the glyphs are placed each button has its drawing at its size before the label', async ({ page }) => {
    await openPage(page);
    await page.evaluate(() => window.feather.replace());
    for (const [id, label, glyph, size] of BUTTONS) {
      const svg = page.locator(`#${id} > svg`);
      await expect(svg).toHaveClass(new RegExp(`feather-${glyph}\\b`));
      expect(await svg.evaluate((el) => [el.getBoundingClientRect().width, el.getBoundingClientRect().height,
        el.nextElementSibling.textContent])).toEqual([size, size, label]);
    }
  });
});
