// The column for a keyboard-only user in Chromium, with real key presses (page.keyboard): the tab
// order, card heads, the colour pickers, the focus ring, Ctrl+A; and the FRONT badge, the swatch
// edges and new cards in the column's sight. The same cases run in the program in tests/app/focus.test.mjs.
import { test, expect, openEditor } from './helpers.js';
import { documentSummary } from '../cases/keyboard.mjs';
import {
  TAB_ORDER, HEAD_CASES, SWATCH_EDGE, FOCUS_RING, startCase, focusedStop, focusStop, readsAfter, cardOverflow,
  selectedCardInView, countColour, summaryAsExpected,
} from '../cases/focus.mjs';
import { CHOOSER_EVENT } from '../../web/src/ui/colourdialog.js';

async function openCase(page) {
  await openEditor(page);
  await page.evaluate(startCase);
}

// The pixels of a box of the page as shown, read like the program's window pixels (the page
// decodes the screenshot itself); `rgb` takes page coordinates.
async function shownPixels(page, box) {
  const clip = { x: Math.max(0, Math.floor(box.left)), y: Math.max(0, Math.floor(box.top)) };
  Object.assign(clip, { width: Math.ceil(box.right) - clip.x, height: Math.ceil(box.bottom) - clip.y });
  const shot = await page.screenshot({ clip });
  const data = await page.evaluate(async (b64) => {
    const image = new Image();
    image.src = `data:image/png;base64,${b64}`;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const ctx = canvas.getContext('2d');
    ctx.drawImage(image, 0, 0);
    return { width: image.width, height: image.height, pixels: [...ctx.getImageData(0, 0, image.width, image.height).data] };
  }, shot.toString('base64'));
  const rgb = (x, y) => {
    const at = ((y - clip.y) * data.width + (x - clip.x)) * 4;
    return data.pixels.slice(at, at + 3);
  };
  return { rgb, box: { left: clip.x, top: clip.y, right: clip.x + data.width, bottom: clip.y + data.height } };
}

const grow = (box, by) => ({ left: box.left - by, top: box.top - by, right: box.right + by, bottom: box.bottom + by });

test('Tab goes through every control of the column in reading order, the colour pickers and card heads included', async ({ page }) => {
  await openCase(page);
  const seen = [];
  for (const expected of TAB_ORDER) {
    await page.keyboard.press('Tab');
    const { stop, box, before } = await page.evaluate(focusedStop);
    seen.push(stop);
    expect(seen).toEqual(TAB_ORDER.slice(0, seen.length));
    if (before) expect(readsAfter(before, box), `${expected} comes after the stop before it on screen`).toBe(true);
  }
});

for (const c of HEAD_CASES) {
  test(`card head: ${c.name}`, async ({ page }) => {
    await openCase(page);
    await page.evaluate(focusStop, c.focus);
    for (const key of c.keys) await page.keyboard.press(key === ' ' ? 'Space' : key);
    const seen = await page.evaluate(documentSummary);
    expect(summaryAsExpected(seen, c.expect)).toEqual(c.expect);
    expect((await page.evaluate(focusedStop)).stop).toBe(c.focused);
  });
}

test('a card head is a button that says whether its layer is selected', async ({ page }) => {
  await openCase(page);
  const heads = page.locator('.card-head');
  await expect(heads).toHaveCount(4);
  for (const [index, [label, pressed]] of [['TEXT_01', 'true'], ['TEXT_02', 'false'], ['_01', 'false'], ['_02', 'false']].entries()) {
    await expect(heads.nth(index)).toHaveAttribute('role', 'button');
    await expect(heads.nth(index)).toHaveAttribute('aria-label', label);
    await expect(heads.nth(index)).toHaveAttribute('aria-pressed', pressed);
  }
});

for (const [name, before, face, picker, read] of [
  ['the background picker', 'canvasHeight', 'bgColorFace', '#bgColor', () => window.zanfora.el.bgColor.value],
  ['a text card\'s picker', 'text 1 layer-size-input', 'text 1 layer-color-face', '#layerList .layer-color-input',
    () => window.zanfora.state.layers[0].textColor],
]) {
  test(`${name} is reached by Tab and opened by Enter and Space, as a click opens it`, async ({ page }) => {
    await openCase(page);
    await page.evaluate((s) => {
      window.__pickerClicks = 0;
      document.querySelector(s).addEventListener('click', (event) => {
        event.preventDefault(); // the engine's own chooser stays shut: the host's dialog stands in below
        window.__pickerClicks += 1;
      });
    }, picker);
    await page.evaluate(focusStop, before);
    await page.keyboard.press('Tab');
    expect((await page.evaluate(focusedStop)).stop).toBe(face);
    await page.keyboard.press('Enter');
    await page.keyboard.press('Space');
    expect(await page.evaluate(() => window.__pickerClicks)).toBe(2);
    // What the program's host reports of its dialog: the chosen colour lands, the face keeps the focus.
    const history = await page.evaluate(() => window.zanfora.state.historyStack.length);
    for (const [phase, colour] of [['open', null], ['value', '#e01b24'], ['close', '#e01b24']]) {
      await page.evaluate(([event, detail]) => window.dispatchEvent(new CustomEvent(event, { detail })), [CHOOSER_EVENT, { phase, colour }]);
    }
    expect(await page.evaluate(read)).toBe('#e01b24');
    expect(await page.evaluate(() => window.zanfora.state.historyStack.length)).toBe(history + 1);
    expect((await page.evaluate(focusedStop)).stop).toBe(face);
  });
}

for (const scheme of ['light', 'dark']) {
  test(`the keyboard's focus shows as a ring in the focus colour (${scheme})`, async ({ page }) => {
    await page.emulateMedia({ colorScheme: scheme });
    await openCase(page);
    for (const stop of ['helpBtn', 'bgColorFace', 'undoBtn', 'text 2 card-head', 'text 1 layer-color-face', 'addShapeSelect',
      'shape 1 shape-type-select', 'shape 1 shape-front-check', 'bgColorText', 'text 1 layer-size-input', 'downloadWebP']) {
      // Tab from the stop before, so that the focus is the keyboard's.
      const before = TAB_ORDER[TAB_ORDER.indexOf(stop) - 1];
      if (before) await page.evaluate(focusStop, before);
      else await page.evaluate(() => document.activeElement?.blur());
      await page.keyboard.press('Tab');
      const { box } = await page.evaluate(focusedStop);
      const style = await page.evaluate(() => {
        const s = getComputedStyle(document.activeElement);
        return [s.outlineStyle, s.outlineWidth, s.outlineColor];
      });
      expect(style, stop).toEqual(['solid', '2px', 'rgb(59, 130, 246)']);
      const shown = await shownPixels(page, grow(box, 4));
      // The ring lies on or just outside the control's box: at least its four sides' length in pixels
      // (a little paler inside the parts of a card drawn at 80 % opacity).
      const ring = countColour(shown.rgb, shown.box, FOCUS_RING, 48);
      expect(ring, `${stop}: ring pixels`).toBeGreaterThan(2 * (box.right - box.left + box.bottom - box.top));
    }
  });

  test(`colour swatches have a visible edge (${scheme})`, async ({ page }) => {
    await page.emulateMedia({ colorScheme: scheme });
    await openCase(page);
    const boxes = await page.evaluate(() => [...document.querySelectorAll('input[type="color"]')].slice(0, 3).map((node) => {
      const r = node.getBoundingClientRect();
      return { left: r.left, top: r.top, right: r.right, bottom: r.bottom };
    }));
    for (const box of boxes) {
      const shown = await shownPixels(page, box);
      const edge = countColour(shown.rgb, shown.box, SWATCH_EDGE[scheme]);
      expect(edge, JSON.stringify(box)).toBeGreaterThan(box.right - box.left);
    }
  });
}

test('Ctrl+A outside a field selects nothing; in a field it selects the field\'s text', async ({ page }) => {
  await openCase(page);
  // Chromium selects nothing of this page even where it could (the preview is only a canvas); the
  // program's engine selects the canvas. What both go by: only the fields are selectable text.
  const selectable = await page.evaluate(() => [...document.querySelectorAll('body, body *')]
    .filter((node) => !node.closest('input, textarea, select') && getComputedStyle(node).userSelect !== 'none')
    .map((node) => node.id || node.tagName));
  expect(selectable).toEqual([]);
  for (const stop of [null, 'text 1 card-head', 'helpBtn']) {
    if (stop) await page.evaluate(focusStop, stop);
    await page.keyboard.press('Control+a');
    expect(await page.evaluate(() => getSelection().type), `Ctrl+A with ${stop} focused`).not.toBe('Range');
    await page.evaluate(() => getSelection().removeAllRanges());
  }
  await page.evaluate(focusStop, 'fileName');
  await page.keyboard.press('Control+a');
  expect(await page.evaluate(() => {
    const field = document.activeElement;
    return field.selectionEnd - field.selectionStart === field.value.length;
  })).toBe(true);
});

test('the FRONT badge stays inside its card, also on a line card in a list that scrolls', async ({ page }) => {
  await openCase(page);
  await page.evaluate(() => window.zanfora.addShapeLayerAction('line'));
  expect(await page.evaluate(cardOverflow)).toBeLessThanOrEqual(0);
  for (let i = 0; i < 4; i += 1) await page.evaluate(() => window.zanfora.addShapeLayerAction('line'));
  expect(await page.evaluate(() => window.zanfora.el.shapeList.scrollHeight > window.zanfora.el.shapeList.clientHeight)).toBe(true);
  expect(await page.evaluate(cardOverflow)).toBeLessThanOrEqual(0);
});

test('a new card below or above the visible part of the column is brought into the column\'s sight', async ({ page }) => {
  await page.setViewportSize({ width: 1280, height: 400 });
  await openCase(page);
  const pageAround = () => page.evaluate(() => [window.scrollX, window.scrollY, document.getElementById('previewPane').scrollTop]);
  const around = await pageAround();
  // The graphic list is below the visible part: a new graphic layer from the keyboard.
  await page.evaluate(() => document.getElementById('addShapeSelect').focus({ preventScroll: true }));
  expect(await page.evaluate(() => document.getElementById('controlPanel').scrollTop)).toBe(0);
  await page.keyboard.press('ArrowDown');  // the first kind, without opening the menu
  await expect.poll(() => page.evaluate(() => window.zanfora.state.shapes.length)).toBe(3);
  await expect.poll(() => page.evaluate(selectedCardInView)).toBe(true);
  // The column at its foot, the text list above the visible part: NEW.
  await page.evaluate(() => {
    const column = document.getElementById('controlPanel');
    column.scrollTop = column.scrollHeight;
    document.getElementById('addLayerBtn').focus({ preventScroll: true });
  });
  expect(await page.evaluate(() => {
    const column = document.getElementById('controlPanel');
    return document.getElementById('layerList').getBoundingClientRect().bottom < column.getBoundingClientRect().top;
  }), 'the text list lies above the visible part').toBe(true);
  await page.keyboard.press('Enter');
  await expect.poll(() => page.evaluate(() => window.zanfora.state.layers.length)).toBe(3);
  await expect.poll(() => page.evaluate(selectedCardInView)).toBe(true);
  expect(await pageAround()).toEqual(around);
});

test('the ? button shows and hides the shortcut list, as F1 does', async ({ page }) => {
  await openCase(page);
  const help = page.locator('#helpBtn');
  await expect(help).toHaveText('?');
  await expect(help).toHaveAttribute('title', 'KEYBOARD SHORTCUTS (F1)');
  await page.keyboard.press('Tab');
  await page.keyboard.press('Enter');
  await expect(page.locator('#shortcutHelp')).toBeVisible();
  await page.keyboard.press('Escape');
  await expect(page.locator('#shortcutHelp')).toHaveCount(0);
  expect((await page.evaluate(focusedStop)).stop).toBe('helpBtn');
  await help.click();
  await expect(page.locator('#shortcutHelp')).toBeVisible();
  await help.click();
  await expect(page.locator('#shortcutHelp')).toHaveCount(0);
});
